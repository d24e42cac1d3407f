// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#include "SinkDevice.h"

namespace {

// Large enough that the sink sees few calls, small enough to stay out of the
// way of the memory the report itself takes.
constexpr std::size_t kPieceSize = 1 << 20;

}  // namespace

SinkDevice::SinkDevice(Sink sink) : sink_(std::move(sink)) {
    piece_.reserve(kPieceSize);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void SinkDevice::Finish() {
    Pass(piece_);
    piece_.clear();
    close();
    ThrowIfFailed();
}

void SinkDevice::ThrowIfFailed() const {
    if (failure_)
        std::rethrow_exception(failure_);
}

qint64 SinkDevice::readData(char*, qint64) {
    return -1;
}

qint64 SinkDevice::writeData(const char* data, qint64 size) {
    if (failure_)
        return -1;
    const std::string_view bytes(data, static_cast<std::size_t>(size));
    if (piece_.size() + bytes.size() > kPieceSize) {
        Pass(piece_);
        piece_.clear();
        if (bytes.size() >= kPieceSize) {
            Pass(bytes);
            return failure_ ? -1 : size;
        }
    }
    piece_.append(bytes);
    return failure_ ? -1 : size;
}

void SinkDevice::Pass(std::string_view bytes) {
    if (failure_ || bytes.empty())
        return;
    try {
        sink_(bytes);
    } catch (...) {
        failure_ = std::current_exception();
    }
}
