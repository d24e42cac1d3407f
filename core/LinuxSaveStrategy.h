// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace tampel::linux_save {

// One way of bringing a save's bytes to its file, with all it holds for it.
// Its destruction abandons the save: the path as it was, nothing of the
// save's left (a complete copy kept by a failed Commit stays).
class SaveStrategy {
public:
    virtual ~SaveStrategy() = default;
    // Throws FileStreamError "Stream write error".
    virtual void Write(std::string_view bytes) = 0;
    // Puts the bytes in place; what each failure leaves is the type's own.
    virtual void Commit() = 0;
    // Abandons the save after a failure; throws LeftFileError when a file of
    // its own could not be removed.
    virtual void Abandon() {}
};

}  // namespace tampel::linux_save
