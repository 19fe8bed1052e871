/*
 * Runs a function on a pthread whose stack size the caller chooses, and blocks until it has
 * finished.
 */
#include "platform/thread.h"

#include <pthread.h>

#include "platform/system_error.h"

namespace kivo {

Result<void> run_on_thread(const char* name, std::size_t stack_bytes, std::function<void()> work) {
  // Captures by reference and is itself passed by address, which holds only because this function
  // joins the thread before returning.
  std::function<void()> named_work = [&] {
    ::pthread_setname_np(::pthread_self(), name);
    work();
  };
  const auto entry = [](void* function) -> void* {
    (*static_cast<std::function<void()>*>(function))();
    return nullptr;
  };

  pthread_attr_t attributes;
  ::pthread_attr_init(&attributes);
  pthread_t thread{};
  int error = ::pthread_attr_setstacksize(&attributes, stack_bytes);
  if (error == 0) error = ::pthread_create(&thread, &attributes, entry, &named_work);
  ::pthread_attr_destroy(&attributes);
  if (error != 0) return fail(system_error_text(error));
  ::pthread_join(thread, nullptr);
  return {};
}

}  // namespace kivo
