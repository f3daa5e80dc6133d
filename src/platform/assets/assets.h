#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_fields.h"
#include "platform/assets/content_reader.h"
#include "platform/scene/scene_world.h"

namespace Qel::Platform {

/// Names of colours, and of layers, for all other content to use.
inline const std::string PaletteFile = "palette";
inline const std::string LayersFile = "layers";

enum class SceneLoadMode { Single, Additive };

/// A load that is carried out at the end of the frame, for its starter to poll.
struct LoadRequest {
    bool isDone = false;
    std::exception_ptr error; ///< Set if it failed.

    bool Succeeded() const { return isDone && !error; }
    float Progress() const { return isDone ? 1 : 0; }
};

template <class T>
struct AssetRequest : LoadRequest {
    std::shared_ptr<T> asset;
};

/// A world's content: the YAML files under one folder, loaded by path ("Characters/scout") and cached.
/// A missing file throws `IOException`; a fault in one throws `SerializationException`, with its file and line.
class Assets final : public WorldService {
public:
    Assets(SceneWorld& world, std::filesystem::path folder, ContentTypes types);

    /// Makes this the world's `Assets` service.
    static Assets& Install(SceneWorld& world, std::filesystem::path folder, ContentTypes types);

    SceneWorld& World() const { return _world; }
    const std::filesystem::path& Folder() const { return _folder; }
    ContentTypes& Types() { return _types; }

    bool Exists(const std::string& path) const;

    /// The paths of the files at or below a folder, sorted. An asset's label is a folder that it lies in.
    std::vector<std::string> List(const std::string& folder = {}) const;

    /// The asset stays loaded at least as long as the result is held. `T` is one of:
    /// - `SceneObject`: a template;
    /// - a component or an interface: the one on a template's root;
    /// - a `ContentRecord`, or an interface of one: a settings file.
    /// Null if the file holds something else.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        if constexpr (std::is_same_v<std::remove_const_t<T>, SceneObject>) {
            return LoadTemplate(path);
        } else {
            if (std::is_base_of_v<ContentRecord, T> || HoldsRecord(path)) {
                return std::dynamic_pointer_cast<T>(
                    LoadRecord(path, RecordKind::Of<std::remove_const_t<T>>().fallback));
            }
            const std::shared_ptr<SceneObject> root = LoadTemplate(path);
            T* component = root->Find<T>();
            return component != nullptr ? std::shared_ptr<T>(root, component) : nullptr;
        }
    }

    /// The assets of a label that are a `T`.
    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(const std::string& label) {
        std::vector<std::shared_ptr<T>> assets;
        for (const std::string& path : List(label)) {
            if (auto asset = Load<T>(path)) {
                assets.push_back(std::move(asset));
            }
        }
        return assets;
    }

    template <class T>
    std::shared_ptr<const AssetRequest<T>> Request(std::string path) {
        const auto request = std::make_shared<AssetRequest<T>>();
        _pending.push_back(
            {request, [this, &asset = request->asset, path = std::move(path)] { asset = Load<T>(path); }});
        return request;
    }

    /// A template that stays loaded for the life of the world.
    SceneObject& Template(const std::string& path);

    SceneObject& Instantiate(const std::string& path, SceneObject* parent = nullptr);

    /// A file as it is written, for formats of their own. `FindDocument` gives null if there is none.
    const Document& ReadDocument(const std::string& path);
    const Document* FindDocument(const std::string& path);

    /// A file as any described value, with the palette, the layers and asset references at hand. Not cached.
    template <class T>
    T Read(const std::string& path) {
        ContentReader reader(*this);
        return FromDocument<T>(ReadDocument(path), reader.Options());
    }

    std::shared_ptr<ContentRecord> LoadRecord(const std::string& path, RecordFactory fallback = nullptr);

    /// Loads "Scenes/<name>", whose children become the roots of the scene. If that fails, the old scenes stay.
    Scene& LoadScene(const std::string& name, SceneLoadMode mode = SceneLoadMode::Single);
    std::shared_ptr<const LoadRequest> RequestScene(std::string name, SceneLoadMode mode = SceneLoadMode::Single);

    /// Frees the templates and records that nobody holds.
    void UnloadUnused();
    void UnloadIfUnused(const std::string& path);

    /// Loads a file, whatever it holds, to see that it is sound.
    void Check(const std::string& path);

    void OnPhase(FramePhase phase) override;

private:
    struct Pending {
        std::shared_ptr<LoadRequest> request;
        std::function<void()> load;
    };

    bool HoldsRecord(const std::string& path);
    std::shared_ptr<SceneObject> LoadTemplate(const std::string& path);

    SceneWorld& _world;
    std::filesystem::path _folder;
    ContentTypes _types;
    std::map<std::string, Document> _documents;
    std::map<std::string, std::shared_ptr<SceneObject>> _templates;
    std::map<std::string, std::shared_ptr<SceneObject>> _pinnedTemplates;
    std::map<std::string, std::shared_ptr<ContentRecord>> _records;
    std::vector<std::string> _recordsBeingRead; ///< Those that hold each other directly, with no template between.
    std::vector<Pending> _pending;
};

} // namespace Qel::Platform
