#pragma once
// An engine with the local notification service on a real data folder and a clock the test sets;
// a "run" of the app is one engine, so a test restarts the app by making a new one on the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/platform/notifications.h"

namespace cf::notification_test {

using notifications::NotificationIntentData;
using notifications::SimulatedNotificationService;

struct AppRun {
  AppRun(const std::filesystem::path& folder, DateTime now) {
    auto owned = std::make_unique<FixedClock>(now);
    clock = owned.get();
    EngineSetup setup;
    setup.clock = std::move(owned);
    engine = std::make_unique<Engine>(std::move(setup));
    engine->AddModule<DataFolder>(folder);
    // Every log line with the thread that wrote it.
    engine->log().AddListener([this](const LogLine& line) {
      std::lock_guard lock(writersMutex);
      writers.push_back({line.text, std::this_thread::get_id()});
    });
  }

  SimulatedNotificationService& service() {
    auto* simulated =
        dynamic_cast<SimulatedNotificationService*>(&notifications::NotificationService::Of(*engine));
    EXPECT_TRUE(simulated);
    return *simulated;
  }
  void Frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine->Frame(1.0f / 60);
  }
  // One frame shows what is due, the service's thread raises it, the next frame writes the posted lines.
  void Deliver() {
    Frame();
    service().WaitUntilDelivered();
    Frame();
  }
  std::vector<std::string> LinesWith(const std::string& fragment) const {
    std::vector<std::string> out;
    for (const LogLine& line : engine->log().Lines())
      if (line.text.find(fragment) != std::string::npos) out.push_back(line.text);
    return out;
  }
  std::thread::id WriterOf(const std::string& text) {
    std::lock_guard lock(writersMutex);
    for (auto& [t, id] : writers)
      if (t == text) return id;
    return {};
  }

  std::mutex writersMutex;
  std::vector<std::pair<std::string, std::thread::id>> writers;
  FixedClock* clock = nullptr;
  // Last, so it goes first: the engine's last lines still reach the listener.
  std::unique_ptr<Engine> engine;
};

}  // namespace cf::notification_test
