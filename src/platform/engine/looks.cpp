/*
 * Stores models, backdrops and icons in vectors indexed directly by id, with null pointers filling
 * the gaps. Registration checks the id through the same lookups that drawing code uses, then
 * stores the entry; a refused one leaves the tables untouched and explains itself in `error`.
 */
#include "platform/looks.h"

namespace nl {

namespace {

template <class T>
const T* slot(const std::vector<std::unique_ptr<T>>& v, std::uint16_t id) {
    return id < v.size() ? v[id].get() : nullptr;
}

template <class T>
void put(std::vector<std::unique_ptr<T>>& v, std::uint16_t id, T value) {
    // Storing id 5 in an empty vector makes six slots, with 0 to 4 null.
    if (v.size() <= id) v.resize(static_cast<std::size_t>(id) + 1);
    // Each entry has its own allocation, so pointers already handed out by the lookups survive a
    // later resize.
    v[id] = std::make_unique<T>(std::move(value));
}

}  // namespace

// Only checks and reserves nothing: the id counts as taken once the caller has stored its entry.
bool LookLibrary::claim(MeshId id, std::string& error) const {
    if (!id) {
        error = "a model needs an id other than 0";
        return false;
    }
    if (mesh(id) || backdrop(id)) {
        error = "model id " + std::to_string(id.value) + " is registered twice";
        return false;
    }
    return true;
}

bool LookLibrary::add_mesh(MeshId id, MeshBuilder build, const Material& material,
                           std::string& error) {
    if (!claim(id, error)) return false;
    // An empty std::function would throw when called, so it is refused here instead of at first
    // draw.
    if (!build) {
        error = "model id " + std::to_string(id.value) + " has nothing to build it";
        return false;
    }
    put(meshes_, id.value, MeshEntry{std::move(build), material});
    return true;
}

bool LookLibrary::add_backdrop(MeshId id, const Backdrop& backdrop, std::string& error) {
    if (!claim(id, error)) return false;
    put(backdrops_, id.value, backdrop);
    return true;
}

bool LookLibrary::add_icon(IconId id, std::vector<IconShape> shapes, std::string& error) {
    if (!id) {
        error = "an icon needs an id other than 0";
        return false;
    }
    if (icon(id)) {
        error = "icon id " + std::to_string(id.value) + " is registered twice";
        return false;
    }
    if (shapes.empty()) {
        error = "icon id " + std::to_string(id.value) + " has no shapes";
        return false;
    }
    put(icons_, id.value, std::move(shapes));
    return true;
}

const LookLibrary::MeshEntry* LookLibrary::mesh(MeshId id) const {
    return slot(meshes_, id.value);
}

const Backdrop* LookLibrary::backdrop(MeshId id) const {
    return slot(backdrops_, id.value);
}

const std::vector<IconShape>* LookLibrary::icon(IconId id) const {
    return slot(icons_, id.value);
}

}  // namespace nl
