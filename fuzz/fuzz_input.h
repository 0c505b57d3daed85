// Helpers shared by the fuzz targets: carving typed values out of the input
// and turning arbitrary words into code lists that stay inside their buffer.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

namespace zvopix::fuzz {

// Reads values from the front of the input; past its end every value is 0.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    template <class T>
    T Take() {
        T v{};
        const size_t n = sizeof(T) < size_ - pos_ ? sizeof(T) : size_ - pos_;
        memcpy(&v, data_ + pos_, n);
        pos_ += n;
        return v;
    }
    // The rest of the input as 32-bit words (the last one zero-padded).
    std::vector<uint32_t> RestAsWords() {
        std::vector<uint32_t> w((size_ - pos_ + 3) / 4, 0);
        if (!w.empty()) memcpy(w.data(), data_ + pos_, size_ - pos_);
        pos_ = size_;
        return w;
    }
    size_t Remaining() const { return size_ - pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Makes `list` a code list whose walk ends inside it: at most 8 levels, the
// widths present, every count cut to the entries there are, and a negative
// count at the end. Widths, codes and symbols stay as the input gave them.
inline void FitCodeList(std::vector<int32_t>& list, int entryWords) {
    if (list.size() < 2) list.resize(2, 0);
    if (list[1] > 8) list[1] = list[1] % 9;
    const int64_t levels = list[1] > 0 ? list[1] : 0;
    if (list.size() < static_cast<size_t>(levels + 2)) list.resize(static_cast<size_t>(levels + 2), 1);
    if (list[1] < 0) return;  // the builders refuse it before reading further
    size_t pos = static_cast<size_t>(levels + 2);
    while (pos < list.size()) {
        int32_t& count = list[pos];
        if (count < 0) {
            list.resize(pos + 1);
            return;
        }
        const size_t room = (list.size() - pos - 1) / static_cast<size_t>(entryWords);
        if (static_cast<size_t>(count) > room) count = static_cast<int32_t>(room);
        pos += 1 + static_cast<size_t>(count) * static_cast<size_t>(entryWords);
    }
    list.resize(pos);
    list.push_back(-1);
}

}  // namespace zvopix::fuzz
