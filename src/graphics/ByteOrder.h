// Reading and writing little- and big-endian integers in byte buffers, for the image codecs.
#pragma once

#include <cstdint>
#include <vector>

namespace velkor {

// Bytes are joined by shifts, so the result does not depend on the machine's byte order or on
// alignment. The caller must have two readable bytes: 0x34, 0x12 gives 0x1234.
inline uint32_t ReadLe16(const uint8_t* p) {
  return p[0] | (uint32_t{p[1]} << 8);
}
inline uint32_t ReadLe32(const uint8_t* p) {
  // Widening to uint32_t first matters for the top byte: 0x80 or more shifted by 24 would not fit
  // an int.
  return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint32_t ReadBe32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

inline void AppendLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void AppendLe32(std::vector<uint8_t>& out, uint32_t v) {
  AppendLe16(out, v & 0xFFFF);
  AppendLe16(out, v >> 16);
}
inline void AppendBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace velkor
