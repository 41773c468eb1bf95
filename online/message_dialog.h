// MessageDialog: the common dialog as the online clients use it: a message
// shown now or after a delay, and the dialog that is open. Every operation
// does nothing until the page manager fills it in.
//
//   IsShown                    whether a prompt dialog is open
//   Remove                     closes the open prompt dialog
//   showMessage(text)          a message for the player
//   delayShowMessage(text, s)  the same after s seconds
#pragma once

#include <string>

namespace gomoku::online {

class MessageDialog {
 public:
  virtual ~MessageDialog() = default;
  virtual bool IsShown() const { return false; }
  virtual void Remove() {}
  virtual void showMessage(const std::string& /*text*/) {}
  virtual void delayShowMessage(const std::string& /*text*/, float /*seconds*/) {}
};

}  // namespace gomoku::online
