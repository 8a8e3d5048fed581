// The loader on an arbitrary file: the encoding guess, the UTF-16
// conversion, the byte-order marks, the parse and the parse-error message.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document_check.h"
#include "documented_failures.h"
#include "memory_file.h"
#include "xml/loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace varnolt::fuzz;
  using namespace varnolt::xml;
  static MemoryFile file;
  file.write(data, size);
  const XmlLoadResult load = loadXmlDocument(file.path());
  if (load.succeeded()) {
    CheckDocument(load.document);
  } else if (!load.document.isNull() || !IsLoadFailure(describeLoadFailure(file.path(), load), file.path())) {
    std::abort();
  }
  return 0;
}
