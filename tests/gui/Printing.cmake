# SPDX-FileCopyrightText: 2026 The Tampel developers
# SPDX-License-Identifier: MIT

# The printed page, read back from a PDF file.
tampel_window_test(PrintedPageTest)

# Printing on the test print queue, through CUPS.
find_package(Cups REQUIRED)
tampel_window_test(PrintQueueTest)
target_link_libraries(PrintQueueTest PRIVATE Cups::Cups)
set_tests_properties(PrintQueueTest PROPERTIES
    FIXTURES_REQUIRED PrintQueue
    ENVIRONMENT "${windowTestEnvironment};CUPS_SERVER=${printQueue}/cups.sock;TAMPEL_PRINT_QUEUE=${printQueue}")
