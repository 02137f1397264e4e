// Our drawings (icons, pictures) are compiled in through Qt's resource system;
// a static library's resources must be registered once at start-up.
#pragma once
namespace res {
void InitResources();
}
