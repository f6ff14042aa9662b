#include "common/window_settings.h"

#include "vessora/app/profile_file.h"

namespace vessora {

MainWindowSettings MainWindowSettings::Load(const std::string& path, const std::string& fallback,
                                            const MainWindowSettings& defaults) {
  const ProfileFile ini(path, fallback);
  MainWindowSettings s;
  s.left = ini.ReadInteger(kSection, "Left", defaults.left);
  s.top = ini.ReadInteger(kSection, "Top", defaults.top);
  s.width = ini.ReadInteger(kSection, "Width", defaults.width);
  s.height = ini.ReadInteger(kSection, "Height", defaults.height);
  s.source = ini.ReadBool(kSection, "Source", defaults.source);
  s.output = ini.ReadString(kSection, "Output", defaults.output);
  s.chapterFormat = ini.ReadInteger(kSection, "ChapterFormat", defaults.chapterFormat);
  s.screenReader = ini.ReadBool(kSection, "ScreenReader", defaults.screenReader);
  s.globalHotkeys = ini.ReadBool(kSection, "GlobalHotkeys", defaults.globalHotkeys);
  s.matroskaTracks = ini.ReadBool(kSection, "MatroskaTracks", defaults.matroskaTracks);
  s.noBom = ini.ReadBool(kSection, "NoBom", defaults.noBom);
  s.subtitlesAsSrt = ini.ReadBool(kSection, "SubtitlesAsSrt", defaults.subtitlesAsSrt);
  return s;
}

bool MainWindowSettings::Save(const std::string& path, const std::string& fallback) const {
  ProfileFile ini(path, fallback);
  ini.WriteInteger(kSection, "Left", left);
  ini.WriteInteger(kSection, "Top", top);
  ini.WriteInteger(kSection, "Width", width);
  ini.WriteInteger(kSection, "Height", height);
  ini.WriteBool(kSection, "Source", source);
  ini.WriteString(kSection, "Output", output);
  ini.WriteInteger(kSection, "ChapterFormat", chapterFormat);
  ini.WriteBool(kSection, "MatroskaTracks", matroskaTracks);
  ini.WriteBool(kSection, "NoBom", noBom);
  ini.WriteBool(kSection, "SubtitlesAsSrt", subtitlesAsSrt);
  return ini.Save();
}

BatchWindowSettings BatchWindowSettings::Load(const std::string& path,
                                              const std::string& fallback, int width,
                                              int height) {
  const ProfileFile ini(path, fallback);
  BatchWindowSettings s;
  const int count = ini.ReadInteger(kSection, "Rules", -1);
  if (count < 0) {
    // Nothing stored yet: the subtitles of every file.
    SelectionRule subtitles;
    subtitles.kinds = {ItemKind::Subtitles};
    s.rules.push_back(subtitles);
  }
  for (int i = 1; i <= count; ++i) {
    const std::string key = "Rule" + std::to_string(i);
    const ParsedRule parsed = ParseRule(ini.ReadString(kSection, key.c_str(), ""));
    if (parsed.rule) s.rules.push_back(*parsed.rule);
  }
  s.nameTemplate = ini.ReadString(kSection, "Template", "");
  s.toSource = ini.ReadBool(kSection, "ToSource", true);
  s.output = ini.ReadString(kSection, "Output", "");
  s.recursive = ini.ReadBool(kSection, "Recursive", false);
  s.chapterFormat = ini.ReadInteger(kSection, "ChapterFormat", 0) == 1 ? 1 : 0;
  s.matroska = ini.ReadBool(kSection, "Matroska", false);
  s.noBom = ini.ReadBool(kSection, "NoBom", false);
  s.subtitlesAsSrt = ini.ReadBool(kSection, "SubtitlesAsSrt", false);
  s.width = ini.ReadInteger(kSection, "Width", width);
  s.height = ini.ReadInteger(kSection, "Height", height);
  return s;
}

bool BatchWindowSettings::Save(const std::string& path, const std::string& fallback) const {
  ProfileFile ini(path, fallback);
  ini.WriteInteger(kSection, "Rules", static_cast<int>(rules.size()));
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const std::string key = "Rule" + std::to_string(i + 1);
    ini.WriteString(kSection, key.c_str(), FormatRule(rules[i]));
  }
  ini.WriteString(kSection, "Template", nameTemplate);
  ini.WriteBool(kSection, "ToSource", toSource);
  ini.WriteString(kSection, "Output", output);
  ini.WriteBool(kSection, "Recursive", recursive);
  ini.WriteInteger(kSection, "ChapterFormat", chapterFormat);
  ini.WriteBool(kSection, "Matroska", matroska);
  ini.WriteBool(kSection, "NoBom", noBom);
  ini.WriteBool(kSection, "SubtitlesAsSrt", subtitlesAsSrt);
  ini.WriteInteger(kSection, "Width", width);
  ini.WriteInteger(kSection, "Height", height);
  return ini.Save();
}

}  // namespace vessora
