#include "platform/message_box.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace platform {

namespace {

std::atomic<MessageBoxHook> installedHook{nullptr};

std::string MessageLine(const std::string& title, const std::string& text) {
  // A title that ends in its own mark ("ERROR!") reads as the start of the line; another (the
  // program's name) is set off from the text.
  const bool marked = !title.empty() && std::string("!?:.").find(title.back()) != std::string::npos;
  return title + (marked ? " " : ": ") + text;
}

}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) { return installedHook.exchange(hook); }

void ShowMessageBox(BoxKind kind, const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s\n", MessageLine(title, text).c_str());
  std::fflush(stderr);
  if (MessageBoxHook hook = installedHook.load()) hook(kind, title, text);
}

}  // namespace platform
