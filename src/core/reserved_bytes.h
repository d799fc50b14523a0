#pragma once
// A byte buffer whose whole capacity is reserved as address space at once
// and backed by memory only where it is written: a buffer of gigabytes that
// never moves what it holds to grow, and never touches a page twice to fill
// it. Large pages are asked for, so a movie of many megabytes costs a few
// page faults rather than thousands.
#include <cstddef>
#include <cstdint>

class ReservedBytes {
public:
    ReservedBytes() = default;
    ~ReservedBytes();
    ReservedBytes(const ReservedBytes&) = delete;
    ReservedBytes& operator=(const ReservedBytes&) = delete;

    // Releases what it held and reserves capacity bytes; false when the
    // address space is refused.
    bool Reserve(std::size_t capacity);
    void Release();
    // False, with nothing appended, when the bytes pass the capacity.
    bool Append(const std::uint8_t* bytes, std::size_t count);
    // The bytes written so far; data() is null before Reserve.
    std::uint8_t* data() { return data_; }
    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    // Takes the count of bytes someone wrote straight into data().
    bool Resize(std::size_t count);

private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
