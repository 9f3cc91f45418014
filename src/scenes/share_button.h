// The viewing mode's capture button "cap_b", which takes a picture of the tank and shares it.
#pragma once

namespace nl {

class Engine;
class Object;
class haichi;

// Builds the button in the viewing layer `layer` and puts CaptureAndShareImage on the object of
// the scene's controller ("Main Camera"), wired to each other.
Object& build_capture_button(Engine& e, haichi& h, Object& layer);

}  // namespace nl
