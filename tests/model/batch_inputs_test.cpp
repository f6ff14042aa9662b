// The files a batch takes from the paths a user gives.

#include "vessora/model/batch_inputs.h"
#include "texts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vessora {
namespace {

namespace fs = std::filesystem;

TEST(BatchInputs, NamesSortTheWayPeopleReadNumbers) {
  const std::vector<std::string> sorted = {
      "",         "Ep 1.mkv",  "ep1.mkv",  "ep01.mkv", "ep2.mkv",  "ep9b.mkv",
      "ep10.mkv", "Ep10a.mkv", "ep10a.mkv", "ep100.mkv",
      "ep99999999999999999999999.mkv", "ep100000000000000000000000.mkv", "epa.mkv", "电视剧2.mkv",
      "电视剧10.mkv"};
  for (std::size_t i = 0; i < sorted.size(); ++i)
    for (std::size_t k = 0; k < sorted.size(); ++k)
      EXPECT_EQ(NaturalLess(sorted[i], sorted[k]), i < k) << sorted[i] << " / " << sorted[k];
}

TEST(BatchInputs, OnlyMatroskaNamesCountInAFolder) {
  for (const char* yes : {"a.mkv", "a.MKV", "b.mka", "c.mks", "d.mk3d", "e.webm", "f.WebM", ".x.mkv"})
    EXPECT_TRUE(IsMatroskaFileName(yes)) << yes;
  for (const char* no : {".mkv", "a.mkv.part", "a.mp4", "mkv", "a.mkvx", "a_mkv"})
    EXPECT_FALSE(IsMatroskaFileName(no)) << no;
}

class Folders : public ::testing::Test {
 protected:
  Folders() {
    root_ = fs::temp_directory_path() / ("vessora_inputs_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    for (const char* file : {"ep10.mkv", "ep2.mkv", "ep1.MKV", "notes.txt", "sub/ep3.mka",
                             "sub/deeper/ep4.webm", "a/ep0.mkv", "empty/readme.txt"}) {
      fs::create_directories((root_ / file).parent_path());
      std::ofstream(root_ / file) << "x";
    }
    fs::create_directory(root_ / "folder.mkv");  // a folder named like a file
    // A link back up must not make the listing go round for ever.
    fs::create_directory_symlink(root_, root_ / "sub" / "loop");
  }
  ~Folders() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Path(const char* name) const { return (root_ / name).string(); }
  std::vector<std::string> Relative(const std::vector<std::string>& files) const {
    std::vector<std::string> names;
    for (const std::string& file : files) names.push_back(fs::relative(file, root_).string());
    return names;
  }
  fs::path root_;
};

TEST_F(Folders, AFolderGivesItsMatroskaFilesInReadingOrder) {
  const InputList flat = ListInputs({root_.string()}, false);
  EXPECT_EQ(Relative(flat.files), (std::vector<std::string>{"ep1.MKV", "ep2.mkv", "ep10.mkv"}));
  EXPECT_TRUE(flat.problems.empty());

  const InputList deep = ListInputs({root_.string()}, true);
  EXPECT_EQ(Relative(deep.files),
            (std::vector<std::string>{"ep1.MKV", "ep2.mkv", "ep10.mkv", "a/ep0.mkv",
                                      "sub/ep3.mka", "sub/deeper/ep4.webm"}));
  EXPECT_TRUE(deep.problems.empty());
}

TEST_F(Folders, FilesComeAsGivenOnceEachAndBadPathsAreNamed) {
  const InputList list = ListInputs(
      {Path("notes.txt"), Path("ep2.mkv"), Path("missing.mkv"), root_.string(), Path("empty"),
       Path("ep2.mkv")},
      false);
  EXPECT_EQ(Relative(list.files),
            (std::vector<std::string>{"notes.txt", "ep2.mkv", "ep1.MKV", "ep10.mkv"}));
  ASSERT_EQ(list.problems.size(), 2u);
  const std::string missing = cli::texts::InputProblem(list.problems[0]);
  const std::string empty = cli::texts::InputProblem(list.problems[1]);
  EXPECT_EQ(list.problems[0].load.status, LoadStatus::Missing);
  EXPECT_NE(missing.find("missing.mkv: 文件不存在"), std::string::npos) << missing;
  EXPECT_EQ(list.problems[1].code, InputProblem::Code::NoMatroskaFiles);
  EXPECT_NE(empty.find("empty: 文件夹中没有 Matroska 文件"), std::string::npos) << empty;
}

}  // namespace
}  // namespace vessora
