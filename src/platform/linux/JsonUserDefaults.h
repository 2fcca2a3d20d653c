#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "json/JsonWriter.h"
#include "platform/Files.h"
#include "platform/UserDefaults.h"

namespace kelvaro {

// The user-defaults store as one JSON object in a file of its own, read once when created and
// rewritten whole (atomically, readable by the user alone, keys sorted, pretty-printed) after
// every change. JSON booleans, integers that fit in 64 bits, strings and arrays holding only
// strings are read as those types; any other value is kept as a ForeignValue and written back
// as it was read. A file that cannot be read or is not a JSON object reads as an empty store,
// and is moved aside to "<name>.broken" (never replacing an earlier one) before the first write
// replaces it. A failed write keeps the change in memory; the next change tries again.
// Writes one stored value as the JSON the defaults file holds.
void writeDefaultsValue(JsonWriter& writer, const DefaultsValue& value);

class JsonUserDefaults final : public UserDefaults {
public:
    // $XDG_CONFIG_HOME/com.KEL.Kelvaro/defaults.json (default ~/.config); empty without a home.
    static std::filesystem::path defaultPath();

    JsonUserDefaults(Files& files, std::filesystem::path path);

    std::optional<DefaultsValue> object(std::string_view key) const override;
    void set(std::string_view key, DefaultsValue value) override;
    void remove(std::string_view key) override;
    std::vector<std::string> keys() const override;
    bool hasUnsavedChanges() const override { return m_saveFailing; }

    const std::filesystem::path& path() const { return m_path; }

private:
    void load();
    void save();
    FileStatus keepBrokenFileAside();

    Files& m_files;
    std::filesystem::path m_path;
    std::map<std::string, DefaultsValue, std::less<>> m_values;
    // Why the file found at start could not be used; set until it has been moved aside.
    std::optional<std::string> m_brokenReason;
    bool m_saveFailing = false;
};

}  // namespace kelvaro
