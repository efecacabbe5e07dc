/*
 * Turns a run's start-up and its stream of answers into compact bytes and back, and fingerprints
 * the game's data files. The writer gathers bytes in a buffer, flushes it as the recorded clock
 * advances, and closes with an end mark. The reader takes the same fields in the same order, so a
 * change of layout has to be made on both sides. Each side keeps a running clock, because forward
 * readings are stored as differences from the one before. The reader's first error is final: every
 * later read fails. ScanRecording runs through a stream to find how much of it can be used.
 */
#include "shell/Recording.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velkor {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'V', 'K', 'R', 'C'};

// Answer tags. A clock reading that moved by less than 128 ms since the previous one, by far the
// most common answer, is one byte: 0x80 plus the difference.
enum : uint8_t {
  // These numbers are stored in the files, so changing or reusing one would make existing
  // recordings read wrongly.
  kTagTick = 0x01,
  kTagClockAhead = 0x02,  // varint difference
  kTagClockAt = 0x03,     // varint reading (a clock that went back)
  kTagNoEvent = 0x04,
  kTagEvent = 0x05,
  kTagInactive = 0x06,
  kTagActive = 0x07,
  kTagBoxNo = 0x08,
  kTagBoxYes = 0x09,
  kTagLocalTime = 0x0A,
  kTagAudio = 0x0B,
  kTagEnd = 0x0F,
  // Every other tag stays below 0x80, because the reader takes any byte with the top bit set as a
  // short clock step.
  kTagShortClock = 0x80,
};

// No clock of a run reaches this (a thousand years in milliseconds); a larger reading is damage.
constexpr uint64_t kMaxClock = 1000ull * 86400 * 365 * 1000;
constexpr uint64_t kMaxTick = 1ull << 40;

// Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02. Zero still takes one byte.
void PutVarint(std::vector<uint8_t>& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<uint8_t>(value));
}

// Moves the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Written directly, -1 would fill ten varint bytes.
uint64_t ZigZag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

// The lowest bit chooses whether to flip all the others: 3 gives 1 flipped, which is -2.
int64_t UnZigZag(uint64_t v) {
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// Text is cut at kMaxText bytes because the reader refuses a longer one.
void PutText(std::vector<uint8_t>& out, const std::string& text) {
  const size_t n = std::min(text.size(), TRecordingHeader::kMaxText);
  PutVarint(out, n);
  out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

bool HasButton(platform::Event::Type type) {
  using T = platform::Event::Type;
  return type == T::MouseDown || type == T::MouseUp || type == T::JoyButtonDown ||
         type == T::JoyButtonUp;
}

// The type byte decides which fields follow, and ReadEvent has to expect the same ones; types not
// named here are the type byte alone.
void PutEvent(std::vector<uint8_t>& out, const platform::Event& e) {
  using T = platform::Event::Type;
  out.push_back(static_cast<uint8_t>(e.type));
  if (e.type == T::KeyDown || e.type == T::KeyUp) {
    PutVarint(out, static_cast<uint64_t>(static_cast<int>(e.key)));
    out.push_back(e.repeat ? 1 : 0);
  } else if (HasButton(e.type)) {
    PutVarint(out, static_cast<uint64_t>(std::clamp(e.button, 0, 255)));
  } else if (e.type == T::JoyAxis) {
    out.push_back(e.axis == 0 ? 0 : 1);
    // A position can be negative, hence the zigzag, and the clamp keeps it in the range ReadEvent
    // accepts.
    PutVarint(out, ZigZag(std::clamp(e.value, platform::JoystickState::kMin,
                                     platform::JoystickState::kMax)));
  }
}

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Expects a name already in lower case. Map files are "map", four digits and ".lmu", such as
// map0012.lmu; the length test comes first so that the positions used after it exist.
bool IsDataFileName(const std::string& lower) {
  if (lower == "velkor.ldb" || lower == "velkor.lmt") return true;
  return lower.size() == 11 && lower.rfind("map", 0) == 0 && lower.substr(7) == ".lmu" &&
         std::all_of(lower.begin() + 3, lower.begin() + 7,
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// Only the top level of the folder is searched. A folder that cannot be opened gives no files, and
// the result is then the hash's starting value.
uint64_t HashGameData(const std::string& gameDir) {
  std::vector<std::pair<std::string, fs::path>> files;
  std::error_code ec;
  for (fs::directory_iterator it(gameDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string lower = Lower(it->path().filename().string());
    if (IsDataFileName(lower) && it->is_regular_file(ec)) files.emplace_back(lower, it->path());
  }
  // Directory order is unspecified, so without sorting the same files could hash differently on
  // two machines.
  std::sort(files.begin(), files.end());
  // 64-bit FNV-1a over each file's lower-case name, its length and its bytes.
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](const char* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      hash ^= static_cast<unsigned char>(data[i]);
      hash *= 1099511628211ull;
    }
  };
  std::vector<char> chunk(1 << 16);
  for (const auto& [name, path] : files) {
    // The extra byte is the string's terminating zero, which separates the name from the contents.
    mix(name.data(), name.size() + 1);
    std::ifstream in(path, std::ios::binary);
    uint64_t length = 0;
    while (in) {
      in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      // The last read comes up short and sets the stream's fail state, yet gcount still tells how
      // many bytes arrived, so they are mixed in before the loop ends.
      const auto got = static_cast<size_t>(in.gcount());
      mix(chunk.data(), got);
      length += got;
    }
    // The length closes each file, so the same bytes divided differently between two files are
    // mixed differently.
    mix(reinterpret_cast<const char*>(&length), sizeof length);
  }
  return hash;
}

// --- Writing ---

TRecordingWriter::TRecordingWriter(const std::string& path, const TRecordingHeader& header)
    : path_(path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) throw std::runtime_error("Cannot write the recording " + path + ".");
  buffer_.insert(buffer_.end(), kMagic, kMagic + 4);
  buffer_.push_back(static_cast<uint8_t>(kRecordingVersion & 0xFF));
  buffer_.push_back(static_cast<uint8_t>(kRecordingVersion >> 8));
  PutText(buffer_, header.gameFolder);
  // Written by shifts, lowest byte first, so the layout does not depend on the machine's byte
  // order.
  for (int i = 0; i < 8; ++i)
    buffer_.push_back(static_cast<uint8_t>(header.dataHash >> (8 * i)));
  PutText(buffer_, header.runtimeVersion);
  // From here on, lists are cut and numbers clamped to the limits ReadHeader checks, and the count
  // written is that of the cut list.
  const size_t words = std::min(header.words.size(), TRecordingHeader::kMaxWords);
  PutVarint(buffer_, words);
  for (size_t i = 0; i < words; ++i)
    PutText(buffer_, header.words[i]);
  PutText(buffer_, header.testScene);
  // One bit for each switch: a new game in a window is 1 + 4 = 5.
  buffer_.push_back(static_cast<uint8_t>((header.newGame ? 1 : 0) | (header.skipMovies ? 2 : 0) |
                                         (header.window ? 4 : 0)));
  PutVarint(buffer_, static_cast<uint64_t>(std::clamp(header.loadSlot, 0, 15)));
  PutVarint(buffer_, static_cast<uint64_t>(std::clamp(header.codePage, 0, 65535)));
  PutVarint(buffer_, header.seed);
  const size_t saves = std::min(header.saves.size(), TRecordingHeader::kMaxSaves);
  PutVarint(buffer_, saves);
  for (size_t i = 0; i < saves; ++i) {
    PutVarint(buffer_, std::min<uint64_t>(header.saves[i].tick, kMaxTick));
    PutVarint(buffer_, static_cast<uint64_t>(std::clamp(header.saves[i].slot, 1, 15)));
  }
  // The count stands before the entries, so the files are counted first, with the same conditions
  // the loop below uses to skip them. If the two differed, the reader would take file bytes for
  // the next entry or the first answers.
  size_t slots = 0;
  for (const TRecordingHeader::TSlotFile& f : header.slotFiles)
    slots += f.slot >= 1 && f.slot <= 15 && f.bytes.size() <= TRecordingHeader::kMaxSlotFile;
  PutVarint(buffer_, std::min<size_t>(slots, 15));
  slots = 0;
  for (const TRecordingHeader::TSlotFile& f : header.slotFiles) {
    if (f.slot < 1 || f.slot > 15 || f.bytes.size() > TRecordingHeader::kMaxSlotFile) continue;
    // Stops where the written count was capped.
    if (++slots > 15) break;
    PutVarint(buffer_, static_cast<uint64_t>(f.slot));
    PutVarint(buffer_, f.bytes.size());
    buffer_.insert(buffer_.end(), f.bytes.begin(), f.bytes.end());
  }
  // The header is written out at once, so a file that cannot take it is reported at the start of
  // the run.
  Flush();
  if (failed_) throw std::runtime_error("Cannot write the recording " + path + ".");
}

TRecordingWriter::~TRecordingWriter() {
  Close();
}

// Answers are stored in the order of the calls, which is the order the reader returns them in.
// After Close this does nothing.
void TRecordingWriter::Add(const TRecordedAnswer& a) {
  if (!file_) return;
  using K = TRecordedAnswer::Kind;
  switch (a.kind) {
    case K::Tick:
      buffer_.push_back(kTagTick);
      PutVarint(buffer_, a.value);
      break;
    case K::Clock:
      // The order is tested before subtracting, since an unsigned difference would wrap. After a
      // reading of 1000, 1050 is the single byte 0xB2, 1128 is the ahead tag with 128, and 950 is
      // written in full.
      if (a.value >= clock_ && a.value - clock_ < 0x80) {
        buffer_.push_back(static_cast<uint8_t>(kTagShortClock | (a.value - clock_)));
      } else if (a.value >= clock_) {
        buffer_.push_back(kTagClockAhead);
        PutVarint(buffer_, a.value - clock_);
      } else {
        buffer_.push_back(kTagClockAt);
        PutVarint(buffer_, a.value);
      }
      clock_ = a.value;
      break;
    case K::NoEvent:
      buffer_.push_back(kTagNoEvent);
      break;
    case K::Event:
      buffer_.push_back(kTagEvent);
      PutEvent(buffer_, a.event);
      break;
    case K::Active:
      buffer_.push_back(a.value ? kTagActive : kTagInactive);
      break;
    case K::MessageBox:
      buffer_.push_back(a.value ? kTagBoxYes : kTagBoxNo);
      break;
    case K::LocalTime:
      buffer_.push_back(kTagLocalTime);
      // Year down to millisecond, the order in which Next reads them back.
      for (int v : {a.time.year, a.time.month, a.time.day, a.time.hour, a.time.minute,
                    a.time.second, a.time.millisecond})
        PutVarint(buffer_, static_cast<uint64_t>(std::max(v, 0)));
      break;
    case K::Audio:
      buffer_.push_back(kTagAudio);
      buffer_.push_back(static_cast<uint8_t>(a.audio));
      // The value may be -1, which zigzag keeps to one byte.
      PutVarint(buffer_, ZigZag(a.audioValue));
      break;
    case K::End:
      buffer_.push_back(kTagEnd);
      break;
  }
  // Flushed by the recorded clock, so a headless recording flushes as a window one would.
  if (a.kind == K::Clock && clock_ >= flushedAt_ + 1000) {
    // The next flush is due 1000 ms after this reading; if the clock goes back, it waits until the
    // clock has caught up.
    flushedAt_ = clock_;
    Flush();
  }
}

// After a failed write the buffer is still emptied but no longer written, so the run goes on
// without the buffer growing.
void TRecordingWriter::Flush() {
  if (!file_) return;
  if (!buffer_.empty() && !failed_) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) failed_ = true;
    written_ += buffer_.size();
  }
  buffer_.clear();
  // fflush hands the bytes to the system, so what was flushed remains in the file if the program
  // dies later.
  if (!failed_ && std::fflush(file_) != 0) failed_ = true;
}

// The end mark has to be added while file_ is still set, because Add ignores everything without a
// file. Clearing file_ afterwards makes a second call, such as the destructor's, do nothing.
void TRecordingWriter::Close() {
  if (!file_) return;
  TRecordedAnswer end;
  end.kind = TRecordedAnswer::Kind::End;
  Add(end);
  Flush();
  std::fclose(file_);
  file_ = nullptr;
}

bool TRecordingWriter::CopyTo(const std::string& path) {
  // The copy is made from the file on disk, so answers still in the buffer have to be written
  // first.
  Flush();
  std::ifstream in(path_, std::ios::binary);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!in || !out) return false;
  out << in.rdbuf();
  // The copy gets an end mark of its own and so reads as closed, while the recording itself goes
  // on without one.
  out.put(static_cast<char>(kTagEnd));
  return static_cast<bool>(out.flush());
}

// --- Reading ---

bool TRecordingReader::Fail(const std::string& why) {
  // Only the first reason is kept, with the number of bytes read so far. The result is false in
  // every case, so callers can return it directly.
  if (error_.empty()) error_ = why + " at byte " + std::to_string(offset_);
  return false;
}

bool TRecordingReader::Byte(uint8_t& b) {
  // Once an error is set nothing more is read, so callers may chain reads and look at the outcome
  // once.
  if (!error_.empty()) return false;
  const int c = in_.get();
  if (c == std::char_traits<char>::eof())
    return Fail("the recording ends in the middle of a value");
  ++offset_;
  b = static_cast<uint8_t>(c);
  return true;
}

// Puts the seven-bit groups back together: 0xAC 0x02 gives 44 + (2 << 7) = 300.
bool TRecordingReader::Varint(uint64_t& value) {
  value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    uint8_t b = 0;
    if (!Byte(b)) return false;
    // Nine bytes supply 63 bits, so the tenth has room for one more; anything above 1 would
    // overflow, or would announce an eleventh byte.
    if (shift == 63 && b > 1) return Fail("a number is too large");
    value |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80)) return true;
  }
  return Fail("a number is too long");
}

// Both limits are included. The value is already stored when the check fails, so callers must not
// use it after a false result.
bool TRecordingReader::Bounded(uint64_t& value, uint64_t low, uint64_t high, const char* what) {
  if (!Varint(value)) return false;
  if (value < low || value > high)
    return Fail(std::string("the ") + what + " " + std::to_string(value) + " is outside " +
                std::to_string(low) + ".." + std::to_string(high));
  return true;
}

bool TRecordingReader::Text(std::string& text) {
  uint64_t n = 0;
  // The length is checked before the string is sized, so a damaged one cannot ask for a huge
  // allocation.
  if (!Bounded(n, 0, TRecordingHeader::kMaxText, "text length")) return false;
  text.assign(static_cast<size_t>(n), '\0');
  for (char& c : text) {
    uint8_t b = 0;
    if (!Byte(b)) return false;
    c = static_cast<char>(b);
  }
  return true;
}

// Follows the order in which the writer's constructor stores the fields. On false, h may be partly
// filled and Error holds the reason.
bool TRecordingReader::ReadHeader(TRecordingHeader& h) {
  h = TRecordingHeader();
  for (char m : kMagic) {
    uint8_t b = 0;
    if (!Byte(b) || static_cast<char>(b) != m) {
      // A file shorter than the mark has already failed in Byte; clearing that error lets it be
      // reported as no recording instead of one that was cut off.
      error_.clear();
      return Fail("this is not a Velkor recording");
    }
  }
  uint8_t lo = 0, hi = 0;
  if (!Byte(lo) || !Byte(hi)) return false;
  h.version = static_cast<uint16_t>(lo | (hi << 8));
  // Tested before any other field is read, since the layout after this point belongs to this one
  // version.
  if (h.version != kRecordingVersion)
    return Fail("the recording has format version " + std::to_string(h.version) +
                "; this runtime reads version " + std::to_string(kRecordingVersion));
  if (!Text(h.gameFolder)) return false;
  for (int i = 0; i < 8; ++i) {
    uint8_t b = 0;
    if (!Byte(b)) return false;
    // The bytes are or-ed in, so without the reset of h at the top a reused header would keep bits
    // of its old hash.
    h.dataHash |= static_cast<uint64_t>(b) << (8 * i);
  }
  if (!Text(h.runtimeVersion)) return false;
  uint64_t n = 0;
  if (!Bounded(n, 0, TRecordingHeader::kMaxWords, "word count")) return false;
  h.words.resize(static_cast<size_t>(n));
  for (std::string& w : h.words)
    if (!Text(w)) return false;
  if (!Text(h.testScene)) return false;
  uint8_t flags = 0;
  if (!Byte(flags)) return false;
  // Three switches fill bits 0 to 2, so a larger value has a bit without a meaning here.
  if (flags > 7) return Fail("unknown start-up flags");
  h.newGame = flags & 1;
  h.skipMovies = flags & 2;
  h.window = flags & 4;
  uint64_t v = 0;
  if (!Bounded(v, 0, 15, "load slot")) return false;
  h.loadSlot = static_cast<int>(v);
  if (!Bounded(v, 0, 65535, "code page")) return false;
  h.codePage = static_cast<int>(v);
  if (!Bounded(v, 0, UINT32_MAX, "seed")) return false;
  h.seed = static_cast<uint32_t>(v);
  if (!Bounded(n, 0, TRecordingHeader::kMaxSaves, "save count")) return false;
  h.saves.resize(static_cast<size_t>(n));
  for (TStartupOptions::TSaveAt& s : h.saves) {
    if (!Bounded(s.tick, 0, kMaxTick, "save tick") || !Bounded(v, 1, 15, "save slot")) return false;
    s.slot = static_cast<int>(v);
  }
  if (!Bounded(n, 0, 15, "save file count")) return false;
  h.slotFiles.resize(static_cast<size_t>(n));
  for (TRecordingHeader::TSlotFile& f : h.slotFiles) {
    if (!Bounded(v, 1, 15, "save file slot")) return false;
    f.slot = static_cast<int>(v);
    if (!Bounded(v, 0, TRecordingHeader::kMaxSlotFile, "save file size")) return false;
    // Read in steps, so a damaged size cannot ask for memory the file does not back.
    f.bytes.clear();
    while (f.bytes.size() < v) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      f.bytes.push_back(b);
    }
  }
  return true;
}

bool TRecordingReader::ReadEvent(platform::Event& e) {
  using T = platform::Event::Type;
  e = platform::Event();
  uint8_t type = 0;
  if (!Byte(type)) return false;
  // Quit is taken as the highest type, so one numbered after it would be refused until this check
  // is changed.
  if (type > static_cast<uint8_t>(T::Quit))
    return Fail("unknown event type " + std::to_string(type));
  e.type = static_cast<T>(type);
  uint64_t v = 0;
  if (e.type == T::KeyDown || e.type == T::KeyUp) {
    // Checked before the cast, with Count itself excluded, so e.key holds a value below Count.
    if (!Bounded(v, 0, static_cast<uint64_t>(platform::Key::Count) - 1, "key")) return false;
    e.key = static_cast<platform::Key>(v);
    uint8_t repeat = 0;
    if (!Byte(repeat)) return false;
    if (repeat > 1) return Fail("a key's repeat flag is neither 0 nor 1");
    e.repeat = repeat == 1;
  } else if (e.type == T::MouseDown || e.type == T::MouseUp) {
    if (!Bounded(v, 0, 31, "mouse button")) return false;
    e.button = static_cast<int>(v);
  } else if (e.type == T::JoyButtonDown || e.type == T::JoyButtonUp) {
    if (!Bounded(v, 1, 32, "joystick button")) return false;
    e.button = static_cast<int>(v);
  } else if (e.type == T::JoyAxis) {
    uint8_t axis = 0;
    if (!Byte(axis)) return false;
    if (axis > 1) return Fail("a joystick axis is neither 0 nor 1");
    e.axis = axis;
    if (!Varint(v)) return false;
    // The range is tested on the 64-bit value, before narrowing to int could turn a damaged number
    // into a plausible one.
    const int64_t value = UnZigZag(v);
    if (value < platform::JoystickState::kMin || value > platform::JoystickState::kMax)
      return Fail("a joystick position is outside -32768..32767");
    e.value = static_cast<int>(value);
  }
  return true;
}

// False means either the end of the stream or damage, and Error tells which. An end between two
// answers sets no error; an end inside one does.
bool TRecordingReader::Next(TRecordedAnswer& a) {
  using K = TRecordedAnswer::Kind;
  if (!error_.empty()) return false;
  if (in_.peek() == std::char_traits<char>::eof()) return false;
  uint8_t tag = 0;
  if (!Byte(tag)) return false;
  a = TRecordedAnswer();
  uint64_t v = 0;
  // Tested ahead of the switch because the low seven bits are data: 0xB2 moves the clock on by 50
  // ms.
  if (tag & kTagShortClock) {
    a.kind = K::Clock;
    clock_ += tag & 0x7F;
    a.value = clock_;
    return true;
  }
  switch (tag) {
    case kTagTick:
      a.kind = K::Tick;
      if (!Bounded(v, 0, kMaxTick, "tick")) return false;
      // A tick follows the one before or repeats it (a reset abandons a tick half-way).
      if (seenTick_ && v != tick_ && v != tick_ + 1)
        return Fail("tick " + std::to_string(v) + " follows tick " + std::to_string(tick_));
      // The first tick has nothing to follow, so it may be any number within the bound.
      tick_ = v;
      seenTick_ = true;
      a.value = v;
      return true;
    case kTagClockAhead:
      a.kind = K::Clock;
      // The step may use only what is left up to kMaxClock. Short steps are added without this
      // check, so min keeps the subtraction from wrapping if they have carried the clock beyond
      // it.
      if (!Bounded(v, 0, kMaxClock - std::min(clock_, kMaxClock), "clock step")) return false;
      clock_ += v;
      a.value = clock_;
      return true;
    case kTagClockAt:
      a.kind = K::Clock;
      if (!Bounded(v, 0, kMaxClock, "clock reading")) return false;
      // The running clock moves back as well, as the writer's did, so that later differences count
      // from the same reading.
      clock_ = v;
      a.value = v;
      return true;
    case kTagNoEvent:
      a.kind = K::NoEvent;
      return true;
    case kTagEvent:
      a.kind = K::Event;
      return ReadEvent(a.event);
    case kTagInactive:
    case kTagActive:
      a.kind = K::Active;
      a.value = tag == kTagActive ? 1 : 0;
      return true;
    case kTagBoxNo:
    case kTagBoxYes:
      a.kind = K::MessageBox;
      a.value = tag == kTagBoxYes ? 1 : 0;
      return true;
    case kTagLocalTime: {
      a.kind = K::LocalTime;
      struct Field {
        int* to;
        uint64_t low, high;
        const char* what;
      };
      platform::LocalTime& t = a.time;
      // The order must match the one Add writes; each entry pairs the field with its accepted
      // range and its name in the error message.
      const Field fields[] = {{&t.year, 1, 9999, "year"},
                              {&t.month, 1, 12, "month"},
                              {&t.day, 1, 31, "day"},
                              {&t.hour, 0, 23, "hour"},
                              {&t.minute, 0, 59, "minute"},
                              {&t.second, 0, 59, "second"},
                              {&t.millisecond, 0, 999, "millisecond"}};
      for (const Field& f : fields) {
        if (!Bounded(v, f.low, f.high, f.what)) return false;
        *f.to = static_cast<int>(v);
      }
      return true;
    }
    case kTagAudio: {
      a.kind = K::Audio;
      uint8_t kind = 0;
      if (!Byte(kind)) return false;
      // MidiTick is taken as the highest kind, so a kind numbered after it would be refused here.
      if (kind > static_cast<uint8_t>(TMelornAnswer::MidiTick))
        return Fail("unknown audio answer " + std::to_string(kind));
      a.audio = static_cast<TMelornAnswer>(kind);
      if (!Varint(v)) return false;
      const int64_t value = UnZigZag(v);
      // Yes and no come back as -1 and 0; a MIDI tick is never negative.
      const bool ok = a.audio == TMelornAnswer::MidiTick ? value >= 0 && value <= INT32_MAX
                                                         : value == -1 || value == 0;
      if (!ok) return Fail("the audio answer " + std::to_string(value) + " is out of range");
      a.audioValue = static_cast<int32_t>(value);
      return true;
    }
    case kTagEnd:
      a.kind = K::End;
      return true;
    default:
      return Fail("unknown answer " + std::to_string(tag));
  }
}

// Without a readable header the scan stops there, with headerOk left as it was and no answers
// counted.
TRecordingScan ScanRecording(std::istream& in) {
  TRecordingScan scan;
  TRecordingReader reader(in);
  if (!reader.ReadHeader(scan.header)) {
    scan.error = reader.Error();
    return scan;
  }
  scan.headerOk = true;
  uint64_t count = 0, wholeCount = 0;
  TRecordedAnswer a;
  while (reader.Next(a)) {
    if (a.kind == TRecordedAnswer::Kind::End) {
      // The end mark is not counted, and bytes after it are not looked at.
      scan.closed = true;
      break;
    }
    if (a.kind == TRecordedAnswer::Kind::Tick) {
      // What came before this mark is whole; the mark starts a tick that may be cut off.
      wholeCount = count;
      scan.lastTick = a.value;
      scan.anyTick = true;
    }
    ++count;
  }
  if (!scan.closed)
    scan.error = reader.Error().empty() ? "the recording ends without its end mark (it was cut off)"
                                        : reader.Error();
  // A closed recording counts in full; otherwise only the answers before the last tick mark count,
  // and none if there was no mark.
  scan.answers = scan.closed ? count : wholeCount;
  return scan;
}

}  // namespace velkor
