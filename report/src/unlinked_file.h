#pragma once

#include <string>

namespace varnolt::report {

class OutputWriter;

// A file of the run's own in the folder of temporary files (TMPDIR, or /tmp
// where it is unset or empty), unlinked as soon as it is made: whatever
// becomes of the run, nothing of it stays behind. A library that writes
// only to a named file writes it through path(), the name by which the
// process reaches the open file; what it wrote is then copied out.
class UnlinkedFile {
 public:
  // Throws the FatalMessage "Can't make a temporary file in 'FOLDER',
  // terminating".
  UnlinkedFile();
  ~UnlinkedFile();
  UnlinkedFile(const UnlinkedFile&) = delete;
  UnlinkedFile& operator=(const UnlinkedFile&) = delete;

  const std::string& folder() const { return folder_; }
  const std::string& path() const { return path_; }
  // Appends the whole file to `out`. Throws the FatalMessage "Can't read
  // the temporary file back, terminating" when a read fails.
  void copyTo(OutputWriter& out) const;

 private:
  std::string folder_;
  int descriptor_ = -1;
  std::string path_;
};

}  // namespace varnolt::report
