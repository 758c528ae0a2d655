#include "platform/message_box.h"

#include <atomic>
#include <cstdio>

namespace platform {

namespace {
std::atomic<MessageBoxHook> installedHook{nullptr};
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) { return installedHook.exchange(hook); }

void ShowMessageBox(BoxKind kind, const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  if (MessageBoxHook hook = installedHook.load()) hook(kind, title, text);
}

}  // namespace platform
