#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"
#include "swf/swf_record.h"
#include "swf/swf_tag.h"

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(std::initializer_list<int> v)
{
    Bytes out;
    for (int x : v)
        out.push_back(static_cast<std::uint8_t>(x));
    return out;
}

// The bytes a record writes into a fresh stream of the given version.
inline Bytes WriteOf(const SwfRecord& r, std::uint8_t version = 4)
{
    SwfOutStream s(version);
    r.Write(s);
    return s.Bytes();
}

// The tags the reader makes of tag bytes (no file header), End included.
inline std::vector<std::unique_ptr<SwfTag>> ParseTagBytes(const Bytes& bytes)
{
    SwfOutStream s;
    s.WriteBytes(bytes);
    SwfReader r;
    r.LoadStream(s);
    r.ParseTags(nullptr, 0);
    return r.TakeTags();
}
