// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QIODevice>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

// A write-only device that collects what is written into large pieces and
// hands each piece to a sink. The sink may throw; the device then fails its
// writes, and Finish() throws that failure again, so that the failure does
// not have to pass through the code that writes to the device.
class SinkDevice final : public QIODevice {
public:
    using Sink = std::function<void(std::string_view)>;

    explicit SinkDevice(Sink sink);

    // Hands the last piece to the sink and closes the device; throws the
    // sink's first failure.
    void Finish();
    // Throws the sink's first failure, if any.
    void ThrowIfFailed() const;

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void Pass(std::string_view bytes);

    Sink sink_;
    std::string piece_;
    std::exception_ptr failure_;
};
