# SPDX-FileCopyrightText: 2026 The Tampel developers
# SPDX-License-Identifier: MIT

# What a Windows program loads from beside itself, copied there after each
# link: the C++ runtime's DLLs (which a program built on Qt shares with Qt),
# and for a program built on Qt, Qt's DLLs and its platform and style plugins
# in their subfolders.

# The MinGW C++ runtime's DLLs (another compiler's runtime is the system's).
set(TAMPEL_RUNTIME_DLLS)
if(MINGW)
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "The compiler does not know where ${dll} is")
        endif()
        file(REAL_PATH "${path}" path)
        list(APPEND TAMPEL_RUNTIME_DLLS ${path})
    endforeach()
endif()

# Copies the C++ runtime's DLLs beside `target`, and the DLLs of the Qt
# targets given after it with the plugins when there are any.
function(tampel_copy_windows_runtime target)
    set(folder $<TARGET_FILE_DIR:${target}>)
    set(dlls ${TAMPEL_RUNTIME_DLLS})
    foreach(qt ${ARGN})
        list(APPEND dlls $<TARGET_FILE:${qt}>)
    endforeach()
    if(dlls)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dlls} ${folder}
            VERBATIM)
    endif()
    if(NOT ARGN)
        return()
    endif()
    set(plugins
        platforms Qt6::QWindowsIntegrationPlugin
        platforms Qt6::QOffscreenIntegrationPlugin
        styles Qt6::QWindowsVistaStylePlugin)
    while(plugins)
        list(POP_FRONT plugins kind plugin)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/${kind}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}> ${folder}/${kind}
            VERBATIM)
    endwhile()
endfunction()

# Installs the DLLs given after `destination` (files or imported targets) into
# that folder, stripped of their symbols and debugging sections when the
# install strips (`cmake --install --strip`, CPack with CPACK_STRIP_FILES):
# CMake strips the project's own targets only.
function(tampel_install_windows_dlls destination)
    foreach(dll ${ARGN})
        if(TARGET ${dll})
            set(path $<TARGET_FILE:${dll}>)
            set(name $<TARGET_FILE_NAME:${dll}>)
        else()
            set(path ${dll})
            get_filename_component(name ${dll} NAME)
        endif()
        install(FILES ${path} DESTINATION ${destination})
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_STRIP}\"
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${name}\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endif()")
    endforeach()
endfunction()
