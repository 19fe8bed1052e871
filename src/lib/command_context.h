#pragma once

#include <tuple>

#include "export/export_state.h"
#include "utils/app_handle.h"
#include "utils/http.h"

namespace kivo {

/// The application's long-lived objects. A command receives one by taking it as a non-const
/// reference. Shared state is registered by adding a member here and naming it in `item`.
struct CommandContext {
  AppHandle& app;
  ExportState export_state;
  http::ServiceTimeLimits service_time_limits;

  template <class T>
  T& item() {
    return std::get<T&>(std::tie(app, export_state, service_time_limits));
  }
};

}  // namespace kivo
