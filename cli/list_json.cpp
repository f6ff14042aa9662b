#include "list_json.h"

#include <nlohmann/json.hpp>

namespace vessora::cli {
namespace {

using nlohmann::ordered_json;

template <typename T>
ordered_json OrNull(const std::optional<T>& value) {
  return value ? ordered_json(*value) : ordered_json(nullptr);
}

ordered_json OrNull(const std::string& text) {
  return text.empty() ? ordered_json(nullptr) : ordered_json(text);
}

ordered_json TrackJson(const BatchItem& item) {
  const TrackDetails& d = item.details;
  ordered_json track;
  track["codec"] = item.codecId;
  track["language"] = item.language;
  track["language_bcp47"] = OrNull(item.languageBcp47);
  track["name"] = OrNull(item.trackName);
  track["flags"] = {{"default", d.isDefault},
                    {"forced", d.isForced},
                    {"hearing_impaired", d.hearingImpaired},
                    {"visual_impaired", d.visualImpaired},
                    {"text_descriptions", d.textDescriptions},
                    {"original", d.original},
                    {"commentary", d.commentary},
                    {"enabled", d.enabled}};
  track["pixel_width"] = OrNull(d.pixelWidth);
  track["pixel_height"] = OrNull(d.pixelHeight);
  track["channels"] = OrNull(d.channels);
  track["sampling_frequency"] = OrNull(d.samplingFrequency);
  track["delay_ms"] = OrNull(d.DelayMilliseconds());
  track["duration_ns"] = OrNull(d.statistics.durationNs);
  track["size_bytes"] = OrNull(d.statistics.bytes);
  track["bit_rate"] = OrNull(d.statistics.bitRate);
  track["frames"] = OrNull(d.statistics.frames);
  return track;
}

}  // namespace

std::string ListingJson(const std::vector<ListedFile>& files) {
  ordered_json document = ordered_json::array();
  for (const ListedFile& file : files) {
    ordered_json entry;
    entry["path"] = file.contents.path;
    entry["container"] = {{"document_type", OrNull(file.documentType)},
                          {"duration_ns", OrNull(file.contents.durationNs)}};
    entry["incomplete"] = file.contents.incomplete;
    ordered_json items = ordered_json::array();
    for (const BatchItem& item : file.contents.items) {
      const std::string key = ItemListKey(item);
      if (key.empty()) continue;
      ordered_json out;
      out["list"] = key;
      out["kind"] = std::string(KindName(item.kind));
      out["number"] = item.number;
      out["id"] = item.toolId >= 0 ? ordered_json(item.toolId) : ordered_json(nullptr);
      if (IsTrackKind(item.kind)) {
        out.update(TrackJson(item));
      } else if (item.kind == ItemKind::Attachment) {
        out["file_name"] = item.storedName;
        out["mime_type"] = item.mimeType;
        out["description"] = OrNull(item.description);
        out["size_bytes"] = OrNull(item.size);
      }
      items.push_back(std::move(out));
    }
    entry["items"] = std::move(items);
    document.push_back(std::move(entry));
  }
  // Names from a file may hold any bytes: invalid UTF-8 is replaced, never
  // a reason to fail the listing.
  return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace vessora::cli
