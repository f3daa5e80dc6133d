#pragma once

namespace Qel::Platform {
class DiContainer;
class IUrlOpener;
} // namespace Qel::Platform

namespace Qel::Lumo::Client {

/// Tells the player of each link that no program opened (a desktop without a browser, say), with the link itself, so
/// that it can be opened by hand. Without a GUI yet, the links wait for one.
void SayUnopenedLinks(Platform::IUrlOpener& opener, Platform::DiContainer& services);

} // namespace Qel::Lumo::Client
