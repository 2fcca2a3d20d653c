#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kelvaro {

// A 128-bit identifier, written as 8-4-4-4-12 hexadecimal digits.
class Uuid {
public:
    Uuid() = default;  // the nil UUID
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : m_bytes(bytes) {}

    // A random (version 4) UUID.
    static Uuid random();
    // Exactly 36 characters, hyphens at 8, 13, 18, 23, hex digits of either case elsewhere.
    static std::optional<Uuid> parse(std::string_view text);

    std::string toString() const;  // upper case
    const std::array<std::uint8_t, 16>& bytes() const { return m_bytes; }
    bool isNil() const { return *this == Uuid(); }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

}  // namespace kelvaro

template <>
struct std::hash<kelvaro::Uuid> {
    std::size_t operator()(const kelvaro::Uuid& id) const noexcept {
        std::uint64_t a = 0, b = 0;
        for (int i = 0; i < 8; ++i) a = (a << 8) | id.bytes()[i];
        for (int i = 8; i < 16; ++i) b = (b << 8) | id.bytes()[i];
        return std::hash<std::uint64_t>{}(a ^ (b * 0x9E3779B97F4A7C15ull));
    }
};
