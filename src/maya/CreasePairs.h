// The (edge number, crease value) pairs of a crease statement already in a
// scene, as Maya writes them (`... Index_Data Edge 2` then `<TAB><TAB>0 1.9 `
// and `<TAB><TAB>3 1.9 ;`) or on one line: for a report of what a new
// statement replaces, and to keep them. Values are kept as their text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/Integers.h"

namespace maya {

class CreasePairs {
public:
    // Reads the pairs in the statement's first line (after its count) or in
    // one of its continuation lines, in order.
    void readFirstLine(std::string_view line) {
        constexpr std::string_view kCountAfter = "Index_Data Edge";
        const std::size_t at = line.find(kCountAfter);
        if (at == std::string_view::npos) return;
        const char* p = line.data() + at + kCountAfter.size();
        const char* end = line.data() + line.size();
        while (p != end && text::IsSpace(*p)) ++p;
        std::int32_t count;
        if (!text::ReadInt(p, end, count)) return;
        read(p, end);
    }
    void readLine(std::string_view line) { read(line.data(), line.data() + line.size()); }

    std::size_t size() const { return pairs_.size(); }
    bool empty() const { return pairs_.empty(); }

    // Pairs whose value is not zero ("0", "0.0", "-0"...): edges that are creased.
    std::size_t creased() const {
        std::size_t n = 0;
        for (const auto& pair : pairs_) n += !zero_[pair.second];
        return n;
    }

    // The distinct values, in the order they first come.
    const std::vector<std::string>& values() const { return values_; }
    bool isZero(std::size_t value) const { return zero_[value]; }

    // Every pair: edge number and the index of its value in values().
    const std::vector<std::pair<std::int64_t, std::uint32_t>>& pairs() const { return pairs_; }

private:
    void read(const char* p, const char* end) {
        while (!ended_) {
            while (p != end && text::IsSpace(*p)) ++p;
            if (p == end) return;
            if (*p == ';') {
                ended_ = true;
                return;
            }
            if (!haveIndex_) {
                std::int32_t index;
                if (!text::ReadInt(p, end, index)) {
                    ended_ = true;  // not a pair: nothing more is read
                    return;
                }
                index_ = index;
                haveIndex_ = true;
                continue;
            }
            const char* start = p;
            while (p != end && (text::IsDigit(*p) || *p == '+' || *p == '-' || *p == '.' || *p == 'e' || *p == 'E'))
                ++p;
            if (p == start) {
                ended_ = true;
                return;
            }
            add(std::string_view(start, static_cast<std::size_t>(p - start)));
        }
    }

    void add(std::string_view value) {
        // Most statements give most edges one value: the last one is tried
        // before the table.
        if (!pairs_.empty() && values_[pairs_.back().second] == value) {
            pairs_.emplace_back(index_, pairs_.back().second);
            haveIndex_ = false;
            return;
        }
        auto found = ids_.find(std::string(value));
        std::uint32_t id;
        if (found != ids_.end()) {
            id = found->second;
        } else {
            id = static_cast<std::uint32_t>(values_.size());
            ids_.emplace(std::string(value), id);
            values_.emplace_back(value);
            const std::size_t digit = value.find_first_not_of("+-0.");
            zero_.push_back(digit == std::string_view::npos || digit == value.find_first_of("eE"));
        }
        pairs_.emplace_back(index_, id);
        haveIndex_ = false;
    }

    std::vector<std::pair<std::int64_t, std::uint32_t>> pairs_;
    std::vector<std::string> values_;
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::vector<bool> zero_;
    std::int64_t index_ = 0;
    bool haveIndex_ = false;
    bool ended_ = false;
};

}  // namespace maya
