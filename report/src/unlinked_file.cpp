/*
 * Makes a file that has no name in any folder and is reached through its descriptor alone. path_
 * leads back to that descriptor, copyTo() reads from it, and closing it in the destructor lets the
 * system free the space.
 */
#include "unlinked_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "base/fatal_message.h"
#include "report/output_writer.h"

namespace varnolt::report {
namespace {

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace

UnlinkedFile::UnlinkedFile() : folder_(TemporaryFolder()) {
  std::string name = folder_ + "/varnolt-analyzer-XXXXXX";
  // The X's are replaced in place, so `name` then holds the name to unlink.
  descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor_ < 0) throw FatalMessage{"Can't make a temporary file in '" + folder_ + "', terminating"};
  ::unlink(name.c_str());
  // Descriptor 5 gives /proc/self/fd/5, which works only while it is open.
  path_ = "/proc/self/fd/" + std::to_string(descriptor_);
}

UnlinkedFile::~UnlinkedFile() { ::close(descriptor_); }

void UnlinkedFile::copyTo(OutputWriter& out) const {
  constexpr size_t kPart = size_t{1} << 16;
  const std::unique_ptr<char[]> part(new char[kPart]);
  // pread() takes its own offset, so each call copies from byte 0: 70000 bytes come as 65536, then
  // 4464, then 0, which ends the loop.
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(descriptor_, part.get(), kPart, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FatalMessage{"Can't read the temporary file back, terminating"};
    if (got == 0) return;
    out.append(std::string_view(part.get(), static_cast<size_t>(got)));
    offset += got;
  }
}

}  // namespace varnolt::report
