#pragma once
// The platform parts one run of the app uses: its loop, folders, network and
// device. The front end (or a test) builds one and installs it with Env::Scope;
// the guide's singletons take their parts from Env::current() when built.
#include <cassert>
#include <memory>

#include "platform/device/Device.h"
#include "platform/files/FileSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/loop/EventLoop.h"

namespace platform {

class Env {
 public:
  Env(EventLoop& loop, FileSystem& files, HttpClient& http, Device& device)
      : loop_(loop), files_(files), http_(http), device_(device) {}

  EventLoop& loop() const { return loop_; }
  FileSystem& files() const { return files_; }
  HttpClient& http() const { return http_; }
  Device& device() const { return device_; }

  // The installed Env; there must be one.
  static Env& current() { assert(current_); return *current_; }
  static bool installed() { return current_ != nullptr; }

  // Installs env for the scope's lifetime, restoring the previous one after.
  class Scope {
   public:
    explicit Scope(Env& env) : previous_(current_) { current_ = &env; }
    ~Scope() { current_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
   private:
    Env* previous_;
  };

 private:
  EventLoop& loop_;
  FileSystem& files_;
  HttpClient& http_;
  Device& device_;
  static inline Env* current_ = nullptr;
};

}  // namespace platform
