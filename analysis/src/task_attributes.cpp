/*
 * Finds the attributes of a task that the figures need, with null for an absent one. A name is
 * compared by address first and by text only when that fails, so a reader kept from task to task
 * saves text comparisons.
 */
#include "analysis/task_attributes.h"

namespace varnolt::analysis {

namespace {

// Indexed by Kind, so the order must be that of its values.
constexpr const char* kNames[] = {"effort", "importance", "completed"};

}  // namespace

TaskAttributes TaskAttributeReader::read(const xml::XmlElementView& task) {
  const char* values[kKinds] = {};
  bool found[kKinds] = {};
  const int32_t count = task.attributeCount();
  for (int32_t index = 0; index < count; ++index) {
    const xml::XmlAttribute attribute = task.attributeAt(index);
    const Kind kind = kindOf(task, index, attribute.name);
    // Of two attributes with one name the first counts, even if its value is null.
    if (kind == kOther || found[kind]) continue;
    found[kind] = true;
    values[kind] = attribute.value;
  }
  return {values[kEffort], values[kImportance], values[kCompleted]};
}

TaskAttributeReader::Kind TaskAttributeReader::kindOf(const xml::XmlElementView& task, int32_t index, const char* name) {
  for (int32_t kind = 0; kind < kKinds; ++kind) {
    if (name == known_[kind]) return static_cast<Kind>(kind);
  }
  for (int32_t kind = 0; kind < kKinds; ++kind) {
    if (!task.attributeIsNamed(index, kNames[kind])) continue;
    known_[kind] = name;
    return static_cast<Kind>(kind);
  }
  return kOther;
}

}  // namespace varnolt::analysis
