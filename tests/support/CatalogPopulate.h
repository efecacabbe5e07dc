// Test helpers for the chunked records: fill every field of a record away from its default
// (recursively, lists with items 1 and 3), list every record class, and build byte strings.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Catalog.h"

namespace velkor::test {

// Sets every described field to a value other than its default, scripts and routes included,
// and gives the record a chunk that no field describes.
void Populate(TCatalogBaseItem& record, int depth = 0);

struct RecordClass {
  const char* name;
  std::function<std::unique_ptr<TCatalogBaseItem>()> make;
};
// One entry per record class of the data files.
const std::vector<RecordClass>& AllRecordClasses();

// Bytes from a list of values 0..255.
std::vector<uint8_t> Bytes(std::initializer_list<int> values);
// Readable hex of bytes, for failure messages.
std::string Hex(const std::vector<uint8_t>& bytes);
// The bytes of BER value v (32-bit or wider), for building hostile input.
std::vector<uint8_t> Ber(uint64_t v);
// Concatenation.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts);
// A header string as written at the start of a file.
std::vector<uint8_t> Header(const std::string& text);

using ChunkList = std::vector<std::pair<int, std::vector<uint8_t>>>;
// The chunks of the record starting at `from`, up to its terminator: (id, payload) in file order.
ChunkList RecordChunks(const std::vector<uint8_t>& bytes, size_t from = 0);
// The sections of a database or save file after its header: (id, payload) in file order.
ChunkList FileSections(const std::vector<uint8_t>& file);

}  // namespace velkor::test
