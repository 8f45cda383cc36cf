#pragma once
// Requests of later starts of the program (platform/single_instance.hpp),
// taken from the moment the lock is held, before the windows exist: a folder
// a request names waits among the handed folders (platform/handed_folders.hpp)
// until the main window's page takes it, so none is lost while the program starts.
namespace quorvane::framework {

class Application;

// Takes requests from `listener` for the rest of the run.
void serve_later_starts(int listener);

// From now on each request also brings `app`'s main window to the front and
// tells its page that folders wait. Main thread.
void answer_later_starts_with(Application* app);

}  // namespace quorvane::framework
