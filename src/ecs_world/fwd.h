#pragma once

// The names of the ECS world, for headers that only pass its objects along.

namespace Qel::Lumo::Shared {

class ContextBase;
class Contexts;
class Entity;

class ClientContext;
class DebugContext;
class EventsContext;
class InputContext;
class MetaContext;
class NetworkContext;
class ServerContext;
class ServiceLocatorContext;

class ClientEntity;
class DebugEntity;
class EventsEntity;
class InputEntity;
class MetaEntity;
class NetworkEntity;
class ServerEntity;
class ServiceLocatorEntity;

template <class E>
class Context;
template <class E>
class Group;
template <class E>
class IUniversalContext;

} // namespace Qel::Lumo::Shared
