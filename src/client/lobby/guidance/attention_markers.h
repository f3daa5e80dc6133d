#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/fields.h"
#include "client/core/events/subscribe_aggregator.h"
#include "client/gui/binding/view_component.h"
#include "client/gui/components/gui_view_tab.h"
#include "client/gui/core/gui_view.h"
#include "client/lobby/guidance/attention_marker_id_tracker.h"
#include "client/lobby/guidance/attention_marker_service.h"
#include "meta_model/liveops/quests/player_quest.h"
#include "meta_model/liveops/weekly_calendar.h"
#include "platform/assets/asset_fields.h"
#include "platform/assets/content_types.h"

namespace Qel::Platform {
class Label;
}

namespace Qel::Lumo::Client {

class CalendarNotificationsHelper;
class GuiViewComponentContainer;
class IPlayerManagerHighLevel;
class ITutorialLockedContentManager;

/// Counts one kind of thing in the player's state, for a node of a resolver's tree.
class BaseAttentionMarkerLogicNode : public ContentRecord, public IAttentionMarkerTracker {
public:
    /// Takes the services that counting needs; the default needs none.
    virtual void Inject(DiContainer&) {}
};

/// A node of a tree of ids: its own count is its logic node's, and it shows the total of its subtree.
struct AttentionMarkerNode {
    std::string id;
    Polymorphic<BaseAttentionMarkerLogicNode> actionTracker;
    std::vector<AttentionMarkerNode> nodes;

    void Describe(Fields& fields);
};

/// Which ids a resolver knows and how they nest.
struct AttentionMarkerTreeViewConfig {
    AttentionMarkerNode node;

    void Describe(Fields& fields) { fields.Required("node", node); }

    /// Depth first, pre-order; the first node of that id (compared exactly).
    static const AttentionMarkerNode* TryGetRootNode(const std::string& nodeId, const AttentionMarkerNode& inNode);
    /// The node's own logic node, then its children's subtrees in order.
    static void GetSubNodeDependency(const AttentionMarkerNode& inNode, std::vector<IAttentionMarkerTracker*>& out);
    /// False, and the list untouched, for an id of no node.
    bool TryFillTrackers(const std::string& id, std::vector<IAttentionMarkerTracker*>& trackers) const;
    void Inject(DiContainer& container);
    static void InjectSubtree(const AttentionMarkerNode& inNode, DiContainer& container);
};

/// A resolver of the collection. The tree-based ones sum the counts under a node; each list of trackers is made for
/// its call, so that one resolver may be asked from inside another's count.
class BaseAttentionMarkerResolver : public ContentRecord, public IAttentionMarkerResolver {
public:
    /// By which badges and other resolvers name it.
    const std::string& Name() const override { return name; }
    void Describe(Fields& fields) override;

    static bool TryGetByTreeView(const AttentionMarkerTreeViewConfig& tree, const std::string& id, int& value);

    std::string name;
};

/// The data asset that lists the resolvers to register.
class AttentionMarkerCollection final : public ContentRecord {
public:
    void Describe(Fields& fields) override { fields("resolvers", resolvers); }

    std::vector<Polymorphic<BaseAttentionMarkerResolver>> resolvers;
};

/// Finds the trackers of an id in a tree of its own. Kept for trees of tracked ids; the lobby asks none.
class NewActionTrackerResolver : public ContentRecord {
public:
    virtual bool TryResolveId(const std::string& id, std::vector<IAttentionMarkerTracker*>& trackers) const = 0;
    virtual void Inject(DiContainer&) {}
};

/// Shows the count of one id as a badge: a dot, or a number.
class GuiAttentionMarkerView : public SceneComponent, public IGuiViewAnimationComponent, public INeedInjection {
public:
    Ref<AttentionMarkerIdTracker> idTracker;
    /// The name of a registered resolver.
    std::string idResolver;

    void Describe(Fields& fields) override;
    void Inject(DiContainer& container) override;
    void Init(IProcessAggregator& processAggregator) override;
    void Uninit() override;

protected:
    virtual void UpdateView(int) {}

private:
    void Recount();

    IAttentionMarkerService* _attentionMarkerService = nullptr;
    const IAttentionMarkerResolver* _resolver = nullptr;
    SubscribeAggregator _subscriptions;
    bool _isInitialized = false;
};

/// A dot while there is anything to see.
class StaticAttentionMarkerView final : public GuiAttentionMarkerView {
public:
    Ref<SceneObject> viewRoot;

    void Describe(Fields& fields) override;

private:
    void UpdateView(int count) override;
};

/// The count in digits, shown while there is anything to see.
class DigitalAttentionMarkerView final : public GuiAttentionMarkerView {
public:
    Ref<Label> label;
    Ref<SceneObject> viewRoot;

    void Describe(Fields& fields) override;

private:
    void UpdateView(int count) override;
};

/// Follows a text entry of a view's model, "attentionMarkerId" unless told otherwise.
class ComponentIdAttentionTracker final : public AttentionMarkerIdTracker {
public:
    std::string id = "attentionMarkerId";
    Ref<GuiViewComponentContainer> view;

    void Describe(Fields& fields) override;
    void Init() override;
    void Dispose() override;
    void PrintCurrentId() const;

private:
    void Offer(const std::string& key, const std::shared_ptr<ModelComponentBase>& component);

    SubscribeAggregator _dictionarySubscription;
    SubscribeAggregator _textSubscription;
};

/// Follows the id of the tab whose view it names.
class TabsAttentionMarkerIdTracker final : public AttentionMarkerIdTracker {
public:
    Ref<GUIViewTab> tab;

    void Describe(Fields& fields) override;
    void Init() override;
    void Dispose() override;

private:
    SubscribeAggregator _subscription;
};

/// Whether a quest can be claimed now: done, and, if it needs one, under an active subscription.
bool CanClaimQuest(const IPlayerManagerHighLevel& playerManager, const Model::PlayerQuest& quest);

/// Whether a weekly calendar asks for attention: a reward to claim, or a calendar not seen in its current day; one of
/// an event that is over asks for nothing, though it was never seen.
bool HasCalendarNotification(const IPlayerManagerHighLevel& playerManager, const CalendarNotificationsHelper& helper,
                             const Model::PlayerWeeklyCalendar& calendar);

/// The resolvers, logic nodes, badges and trackers of the attention markers, one line a type.
void AddAttentionMarkerContent(ContentTypes& types);

} // namespace Qel::Lumo::Client
