#pragma once

#include <cstddef>
#include <functional>

namespace varnolt {

// Runs `part(index, worker)` once for every index below `count`, on this
// thread and on up to `threads` - 1 helper threads, which take the parts in
// turn; `worker` tells the threads apart (0 is this one, the others count
// on below `threads`), for what each keeps from one part to the next. With
// one thread, or where a helper cannot start, the parts are run here.
// Returns once every part has run, or, after a part failed, once every
// part before it has: then the failure of the first part in their order
// that failed is thrown, whatever the order the threads met them in.
void RunParts(size_t count, size_t threads, const std::function<void(size_t index, size_t worker)>& part);

}  // namespace varnolt
