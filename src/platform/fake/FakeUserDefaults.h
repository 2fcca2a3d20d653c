#pragma once

#include <map>
#include <string>

#include "platform/UserDefaults.h"

namespace kelvaro {

// In-memory defaults that count the writes made to them.
class FakeUserDefaults final : public UserDefaults {
public:
    std::optional<DefaultsValue> object(std::string_view key) const override {
        auto it = m_values.find(key);
        if (it == m_values.end()) return std::nullopt;
        return it->second;
    }
    void set(std::string_view key, DefaultsValue value) override {
        m_values.insert_or_assign(std::string(key), std::move(value));
        ++m_writeCount;
        changed.emit(std::string(key));
    }
    void remove(std::string_view key) override {
        if (auto it = m_values.find(key); it != m_values.end()) m_values.erase(it);
        ++m_writeCount;
        changed.emit(std::string(key));
    }
    std::vector<std::string> keys() const override {
        std::vector<std::string> result;
        for (const auto& [key, value] : m_values) result.push_back(key);
        return result;
    }

    // Sets and removes since creation (or the last resetWriteCount).
    int writeCount() const { return m_writeCount; }
    void resetWriteCount() { m_writeCount = 0; }

private:
    std::map<std::string, DefaultsValue, std::less<>> m_values;
    int m_writeCount = 0;
};

}  // namespace kelvaro
