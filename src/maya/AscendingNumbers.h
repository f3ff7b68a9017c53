// Numbers in ascending order, kept small: the scene's edge numbers of a
// mesh's crease edges, the places of the flags a hard-edge rewrite changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace maya {

// Edge numbers in ascending order, each as its distance from the one before
// in seven-bit groups: mostly a byte or two a number, where a crease edge of
// a large mesh is cheap otherwise.
class AscendingNumbers {
public:
    void clear() {
        bytes_.clear();
        count_ = 0;
        last_ = 0;
    }

    void push(std::int64_t number) {
        std::uint64_t step = static_cast<std::uint64_t>(number - last_);
        last_ = number;
        ++count_;
        for (; step >= 0x80; step >>= 7) bytes_.push_back(static_cast<unsigned char>(step | 0x80));
        bytes_.push_back(static_cast<unsigned char>(step));
    }

    std::size_t size() const { return count_; }

    template <class Visit>
    void forEach(Visit&& visit) const {
        std::int64_t number = 0;
        for (std::size_t i = 0; i < bytes_.size();) {
            std::uint64_t step = 0;
            for (unsigned shift = 0;; shift += 7) {
                const unsigned char byte = bytes_[i++];
                step |= std::uint64_t(byte & 0x7F) << shift;
                if (!(byte & 0x80)) break;
            }
            number += static_cast<std::int64_t>(step);
            visit(number);
        }
    }

private:
    std::vector<unsigned char> bytes_;
    std::size_t count_ = 0;
    std::int64_t last_ = 0;
};

}  // namespace maya
