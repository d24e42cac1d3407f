# SPDX-FileCopyrightText: 2026 The Tampel developers
# SPDX-License-Identifier: MIT

# The printed page, read back from a PDF file.
tampel_window_test(PrintedPageTest)

# Printing on a real print queue: a private CUPS scheduler, started before
# the test and stopped after it, with a queue that keeps each job's document.
# Its folder is short and unique to this build, for the socket's sake.
string(MD5 printQueueId "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${printQueueId}" 0 10 printQueueId)
set(printQueue "/tmp/tampel-cups-${printQueueId}")
set(printQueueScript "${CMAKE_CURRENT_SOURCE_DIR}/../print-queue/print-queue")
add_test(NAME PrintQueueStart COMMAND ${printQueueScript} start ${printQueue})
add_test(NAME PrintQueueStop COMMAND ${printQueueScript} stop ${printQueue})
set_tests_properties(PrintQueueStart PROPERTIES FIXTURES_SETUP PrintQueue)
set_tests_properties(PrintQueueStop PROPERTIES FIXTURES_CLEANUP PrintQueue)
find_package(Cups REQUIRED)
tampel_window_test(PrintQueueTest)
target_link_libraries(PrintQueueTest PRIVATE Cups::Cups)
set_tests_properties(PrintQueueTest PROPERTIES
    FIXTURES_REQUIRED PrintQueue
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CUPS_SERVER=${printQueue}/cups.sock;TAMPEL_PRINT_QUEUE=${printQueue}")
