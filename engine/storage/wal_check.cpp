#include "engine/storage/wal_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace snip {
namespace {

// The layout SQLite documents for its log and for the header of its index.
constexpr uint32_t kMagic = 0x377f0682;  // the low bit names the byte order of the checksums
constexpr uint32_t kVersion = 3007000;
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::size_t kIndexHeaderSize = 48;  // written twice, back to back

uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t LittleEndian(const unsigned char* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

uint32_t Native(const unsigned char* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

struct Checksum {
    uint32_t a = 0;
    uint32_t b = 0;
    bool operator==(const Checksum&) const = default;
};

// SQLite's running checksum: the data as pairs of 32-bit words folded into two sums. Every length
// it is used on is a multiple of 8.
enum class Order { Big, Little, Native };
void Fold(Checksum& sum, const unsigned char* data, std::size_t size, Order order) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const unsigned char* p = data + i;
        uint32_t x = order == Order::Big      ? BigEndian(p)
                     : order == Order::Little ? LittleEndian(p)
                                              : Native(p);
        uint32_t y = order == Order::Big      ? BigEndian(p + 4)
                     : order == Order::Little ? LittleEndian(p + 4)
                                              : Native(p + 4);
        sum.a += x + sum.b;
        sum.b += y + sum.a;
    }
}

bool ReadAt(int fd, unsigned char* buf, std::size_t size, off_t offset) {
    while (size > 0) {
        ssize_t n = ::pread(fd, buf, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buf += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

class Fd {
  public:
    explicit Fd(const std::filesystem::path& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int fd;
};

struct Index {
    bool valid = false;
    uint32_t committedFrames = 0;
    unsigned char salt[8] = {};
};

// The index a killed process leaves behind. It is only believed when both copies of its header agree
// and pass their checksum; anything else (a half-written header, an index from before a power cut)
// is no evidence either way.
Index ReadIndex(const std::filesystem::path& path) {
    Index index;
    Fd in(path);
    unsigned char buf[2 * kIndexHeaderSize];
    if (in.fd < 0 || !ReadAt(in.fd, buf, sizeof buf, 0)) return index;
    if (std::memcmp(buf, buf + kIndexHeaderSize, kIndexHeaderSize) != 0) return index;
    if (Native(buf) != kVersion || buf[12] != 1) return index;
    Checksum sum;
    Fold(sum, buf, 40, Order::Native);
    if (sum != Checksum{Native(buf + 40), Native(buf + 44)}) return index;
    index.valid = true;
    index.committedFrames = Native(buf + 16);
    std::memcpy(index.salt, buf + 32, sizeof index.salt);
    return index;
}

}  // namespace

WalCheck WalCheck::Inspect(const std::filesystem::path& db) {
    WalCheck result;
    std::filesystem::path walPath = db;
    walPath += "-wal";
    std::filesystem::path indexPath = db;
    indexPath += "-shm";
    // The index first: a live writer updates it only after its frames are in the log, so the log
    // read afterwards is never shorter than the index says.
    const Index index = ReadIndex(indexPath);

    Fd wal(walPath);
    struct stat st {};
    if (wal.fd < 0 || ::fstat(wal.fd, &st) != 0) return result;
    const auto size = static_cast<uint64_t>(st.st_size);
    unsigned char header[kHeaderSize];
    if (size < kHeaderSize || !ReadAt(wal.fd, header, kHeaderSize, 0)) return result;

    const uint32_t magic = BigEndian(header);
    const uint32_t pageSize = BigEndian(header + 8);
    const Order order = (magic & 1) ? Order::Big : Order::Little;
    bool headerOk = (magic & ~1u) == kMagic && BigEndian(header + 4) == kVersion && pageSize >= 512 &&
                    pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    Checksum running;
    const Checksum headerStored{BigEndian(header + 24), BigEndian(header + 28)};
    if (headerOk) {
        Fold(running, header, 24, order);
        headerOk = running == headerStored;
    }
    if (!headerOk) {
        // A header is written whole, together with the first frames behind it: a bad one in front
        // of frames is damage, and SQLite would ignore every frame.
        const uint64_t smallestFrame = kFrameHeaderSize + 512;
        if (size >= kHeaderSize + smallestFrame) {
            result.damaged = true;
            result.why = "its header fails its checksum, so all " + std::to_string(size - kHeaderSize) +
                         " bytes of frames behind it would be ignored";
        }
        return result;
    }

    const std::size_t frameSize = kFrameHeaderSize + pageSize;
    const uint64_t frames = (size - kHeaderSize) / frameSize;
    std::vector<unsigned char> frame(frameSize);
    uint64_t firstBad = 0;
    uint64_t laterCommits = 0;
    Checksum previousStored = headerStored;
    for (uint64_t i = 1; i <= frames; ++i) {
        if (!ReadAt(wal.fd, frame.data(), frameSize, static_cast<off_t>(kHeaderSize + (i - 1) * frameSize)))
            break;
        const Checksum stored{BigEndian(frame.data() + 16), BigEndian(frame.data() + 20)};
        const bool ownGeneration =
            std::memcmp(frame.data() + 8, header + 16, 8) == 0 && BigEndian(frame.data()) != 0;
        const bool commit = BigEndian(frame.data() + 4) != 0;
        if (firstBad == 0) {
            Checksum sum = running;
            Fold(sum, frame.data(), 8, order);
            Fold(sum, frame.data() + kFrameHeaderSize, pageSize, order);
            if (ownGeneration && sum == stored) {
                running = sum;
                if (commit) result.replayable = static_cast<uint32_t>(i);
            } else {
                firstBad = i;
            }
        } else if (ownGeneration && commit) {
            // Past the break, a frame is judged against the checksum its predecessor stored. A
            // kill tears at most the transaction being written, which never committed, and frames
            // of earlier generations carry other salts; a whole commit of this generation behind
            // a bad frame was written after it and is being thrown away.
            Checksum sum = previousStored;
            Fold(sum, frame.data(), 8, order);
            Fold(sum, frame.data() + kFrameHeaderSize, pageSize, order);
            if (sum == stored) ++laterCommits;
        }
        previousStored = stored;
    }

    if (laterCommits > 0) {
        result.damaged = true;
        result.why = "frame " + std::to_string(firstBad) + " of " + std::to_string(frames) +
                     " is damaged, and " + std::to_string(laterCommits) +
                     " committed transaction(s) behind it would be dropped";
    } else if (index.valid && std::memcmp(index.salt, header + 16, 8) == 0 &&
               index.committedFrames > result.replayable) {
        result.damaged = true;
        result.why = "its index records " + std::to_string(index.committedFrames) +
                     " committed frame(s), but only " + std::to_string(result.replayable) +
                     " can be replayed";
    }
    return result;
}

}  // namespace snip
