#pragma once
// Error and warning boxes. The text always goes to standard error; a desktop backend may also show
// it in a real box by installing a hook. Without a hook nothing ever waits for a person, so tests
// and headless runs never block.
#include <string>

namespace platform {

enum class BoxKind { Error, Warning };

// Shows a modal box with the title and text and only an OK button; returns once it is closed.
using MessageBoxHook = void (*)(BoxKind kind, const std::string& title, const std::string& text);

// Installs the hook (nullptr removes it) and returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Writes the box's line to standard error, then calls the hook when one is installed. The line is
// "ERROR! text" for a title that ends in its own mark, "title: text" for another ("Quorin -
// Velkaris: The game is already running: ...").
void ShowMessageBox(BoxKind kind, const std::string& title, const std::string& text);

}  // namespace platform
