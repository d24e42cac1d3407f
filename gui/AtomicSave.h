#pragma once

#include <QString>
#include <string>
#include <string_view>

// Writes bytes to a temporary file beside path and renames it over path only
// when every byte is on disk: on any failure the old file stays as it was.
// Throws FileStreamError: "Cannot create file " + shownName, or
// "Stream write error".
void SaveAtomically(const QString& path, std::string_view bytes, const std::string& shownName);
