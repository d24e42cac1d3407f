#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// The one place where failures are shown: a modal box with the stop icon, one
// OK button, the application title, and the message with its full stop.
namespace ErrorDisplay {

using Box = std::function<void(const QString& title, const QString& text)>;

// Tests answer the box here instead of a person.
void SetBox(Box box);

void Show(const std::exception& failure);

// Runs handler; a failure ends it and is shown. Returns whether it ran to
// its end.
template <typename Handler>
bool Run(const Handler& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& failure) {
        Show(failure);
        return false;
    }
}

// Wraps an event handler, slot or callback that Qt calls: a failure ends the
// handler and is shown, and the program goes on. No exception may pass
// through Qt's frames.
template <typename Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&...) { Run(handler); };
}

}  // namespace ErrorDisplay
