// The steps the file buttons of the main window and of the moving-head
// dialogs share: the guard, the default names, choosing and opening the file.
#pragma once
#include <ctime>
#include <optional>
#include <string>

#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "platform/types.h"

// The file job that owns the line, if any: a programme job while one of its
// flags is set, else a configuration job while its file is open or its end
// waits for the normal speed.
LineJob FileJobOnLine();

// False, after a message saying why, with no link ("串口未连接！"), while
// another file job runs, or before the controller's parameter record came.
bool FileJobMayStart();

// Model name for byte 3 of g_CommandFrame (empty without one) + text +
// today's date "%y-%m-%d" + ".qlt"; the model's restrictions are applied
// again on the way.
std::string DefaultFileName(const std::string& text);
std::string DefaultFileName(const std::string& modelName, const std::string& text, const std::tm& date);
std::string ModelNameOfCommandFrame();

// The file dialogs; nothing on cancel.
std::optional<std::string> ChooseSaveFile(const std::string& defaultName);
std::optional<std::string> ChooseLoadFile();

// Creates the save's file or opens the load's; a failure is told with the
// path and the system's reason, and nothing starts.
bool CreateJobFile(const std::string& path);
bool OpenJobFile(const std::string& path);

// A load's file is whole (told and closed when it is not).
bool LoadFileIsWhole();
