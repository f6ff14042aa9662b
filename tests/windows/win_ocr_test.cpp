// Leptonica and Tesseract as built for Windows by scripts/build-ocr-windows.sh:
// linked statically into a Windows program, they load the English language
// data from a tessdata folder and read a line of text drawn on the build
// machine, the way the OCR of subtitle pictures will use them.

#include <gtest/gtest.h>
#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>

#include <memory>
#include <string>

namespace {

TEST(WindowsOcr, TesseractReadsALineWithTheEnglishData) {
  Pix* pix = pixRead(VESSORA_OCR_IMAGE);
  ASSERT_NE(pix, nullptr) << "Leptonica could not read " << VESSORA_OCR_IMAGE;
  tesseract::TessBaseAPI api;
  ASSERT_EQ(api.Init(VESSORA_TESSDATA, "eng", tesseract::OEM_LSTM_ONLY), 0)
      << "no eng.traineddata in " << VESSORA_TESSDATA;
  api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
  api.SetImage(pix);
  const std::unique_ptr<char[]> text(api.GetUTF8Text());
  ASSERT_NE(text, nullptr);
  std::string line(text.get());
  while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  EXPECT_EQ(line, VESSORA_OCR_TEXT);
  api.End();
  pixDestroy(&pix);
}

}  // namespace
