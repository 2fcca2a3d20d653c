#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Signal.h"

namespace kelvaro {

// A stored value of a kind the application does not write (a number with a fraction, a nested
// object, null), kept as its JSON text so that rewriting the store never loses it. Every typed
// read sees it as absent.
struct ForeignValue {
    std::string json;
    friend bool operator==(const ForeignValue&, const ForeignValue&) = default;
};

using DefaultsValue =
    std::variant<bool, std::int64_t, std::string, std::vector<std::string>, ForeignValue>;

// The per-user settings store: a flat map from case-sensitive keys to typed values. A typed get
// of a key that is absent or holds another type gives nothing; no defaults are registered, the
// readers apply them. `changed` fires after every set or remove, with the key.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    virtual std::optional<DefaultsValue> object(std::string_view key) const = 0;
    virtual void set(std::string_view key, DefaultsValue value) = 0;
    virtual void remove(std::string_view key) = 0;
    // Every stored key, sorted.
    virtual std::vector<std::string> keys() const = 0;
    // True while a change is held only in memory because writing it to permanent storage failed;
    // a store that lives in memory has nothing to save.
    virtual bool hasUnsavedChanges() const { return false; }

    std::optional<bool> boolValue(std::string_view key) const { return typed<bool>(key); }
    std::optional<std::int64_t> intValue(std::string_view key) const {
        return typed<std::int64_t>(key);
    }
    std::optional<std::string> stringValue(std::string_view key) const {
        return typed<std::string>(key);
    }
    std::optional<std::vector<std::string>> stringArrayValue(std::string_view key) const {
        return typed<std::vector<std::string>>(key);
    }
    bool hasObject(std::string_view key) const { return object(key).has_value(); }

    Signal<std::string> changed;

private:
    template <typename T>
    std::optional<T> typed(std::string_view key) const {
        auto value = object(key);
        if (!value) return std::nullopt;
        if (auto* v = std::get_if<T>(&*value)) return std::move(*v);
        return std::nullopt;
    }
};

}  // namespace kelvaro
