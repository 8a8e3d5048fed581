#pragma once

#include <wx/msgout.h>
#include <wx/string.h>

namespace varnolt::app {

// Holds what the dependency writes to its console message output while it
// lives, in place of writing it, so that its owner writes it where and when
// it should go. The output in place before comes back at its end.
class HeldMessages : public wxMessageOutput {
 public:
  HeldMessages() : previous_(wxMessageOutput::Set(this)) {}
  ~HeldMessages() override { wxMessageOutput::Set(previous_); }
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

  void Output(const wxString& text) override { text_ += text; }
  const wxString& text() const { return text_; }

 private:
  wxMessageOutput* previous_;
  wxString text_;
};

}  // namespace varnolt::app
