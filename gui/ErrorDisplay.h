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

// Wraps an event handler: a failure ends the handler and is shown, and the
// program goes on. Qt lets no exception cross its event loop.
template <typename Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&...) {
        try {
            handler();
        } catch (const std::exception& failure) {
            Show(failure);
        }
    };
}

}  // namespace ErrorDisplay
