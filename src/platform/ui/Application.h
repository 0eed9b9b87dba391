#pragma once
// The root of the UI tree; the front end creates the app's subclass by name
// (ApplicationRegistry) and calls start(). Build the content in the
// constructor. start() sizes the application from the device's metrics (in
// layout units: full-screen pixels x applicationDPI / density class, when
// applicationDPI is set), starts every navigator on its first screen,
// dispatches CREATION_COMPLETE, and on the next turn of the loop
// APPLICATION_COMPLETE. Its view states are the application's states. Its
// navigators and split screens fill it, unless given a size of their own.
#include <string>

#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Group.h"
#include "platform/ui/Stage.h"

namespace platform {

class ScreenNavigator;

class Application : public Group {
 public:
  static inline const std::string CREATION_COMPLETE = "creationComplete";
  static inline const std::string APPLICATION_COMPLETE = "applicationComplete";

  Application();
  ~Application() override;

  int applicationDPI() const { return applicationDPI_; }
  void setApplicationDPI(int dpi) { applicationDPI_ = dpi; }
  // The device's density class (from the installed Env's device metrics).
  int runtimeDPI() const;
  // Layout units to device pixels: runtimeDPI / applicationDPI (1 without applicationDPI).
  double scaleFactor() const;

  void start();
  void updateDisplayList(double width, double height) override;
  bool started() const { return started_; }
  Stage& stage() { return stage_; }
  const Stage& stage() const { return stage_; }

  // The device's back action: the last shown navigator with more than one
  // screen pops its top screen; false when there is none.
  virtual bool backKeyPressed();

  // The started application, or nullptr.
  static Application* current() { return current_; }

 private:
  int applicationDPI_ = 0;
  bool started_ = false;
  Stage stage_;
  static inline Application* current_ = nullptr;
};

using ApplicationRegistry = ClassRegistry<Application>;

}  // namespace platform

// Registers an Application subclass under its class name, in its .cpp.
#define PLATFORM_REGISTER_APPLICATION(Class) PLATFORM_REGISTER_CLASS(::platform::ApplicationRegistry, Class)
