#!/usr/bin/python3
"""A stand-in for the desktop portal (org.freedesktop.portal.Desktop) on a private session bus.

It speaks the RemoteDesktop and GlobalShortcuts interfaces as a desktop does: every request
answers through a Request object at the path its handle_token gives, with a Response signal sent
after the call has returned. What it answers is set on the command line; what it was asked is
recorded, and a test reads the record and plays the user's part through the control interface
org.kelvaro.test.PortalStub:

  Calls() -> s                 every call so far, as a JSON array of {"method", "options", ...}
  Activate(s shortcut_id)      the user presses a bound shortcut (Activated)
  Rebind(s trigger)            the user rebinds it in the desktop's settings (ShortcutsChanged)
  CloseSessions()              the user stops every session from the desktop (Session.Closed)

Options: --refuse METHOD=CODE answers METHOD with that response code (1 cancelled, 2 failed);
--trigger TEXT is the trigger the desktop reports for every bound shortcut (default: the
preferred one); --token TEXT is the restore token Start hands back; --without IFACE leaves an
interface out (calls to it fail as on a desktop that has none).
"""

import argparse
import json

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
REMOTE = "org.freedesktop.portal.RemoteDesktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REGISTRY = "org.freedesktop.host.portal.Registry"
CONTROL = "org.kelvaro.test.PortalStub"


def plain(value):
    """A D-Bus value as JSON."""
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, (int, float)):
        return int(value) if isinstance(value, int) else float(value)
    return str(value)


def sender_element(sender):
    return sender[1:].replace(".", "_")


class Request(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)

    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, code, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, bus, path, portal):
        super().__init__(bus, path)
        self.path = path
        self.portal = portal
        self.shortcuts = []

    @dbus.service.method("org.freedesktop.portal.Session", in_signature="", out_signature="")
    def Close(self):
        self.portal.record("Session.Close", {}, session=self.path)
        self.portal.sessions.pop(self.path, None)
        self.remove_from_connection()

    @dbus.service.signal("org.freedesktop.portal.Session", signature="a{sv}")
    def Closed(self, details):
        pass


class ShortcutsSessions(dbus.service.Object):
    """GlobalShortcuts.CreateSession, which shares its name with RemoteDesktop's: dbus-python
    finds a method by name and interface along the class hierarchy, so each lives in a class of
    its own."""

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o",
                         sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        return self.create_session(SHORTCUTS, "GlobalShortcuts.CreateSession", options, sender)


class Portal(ShortcutsSessions):
    def __init__(self, bus, options):
        super().__init__(bus, PATH)
        self.bus = bus
        self.options = options
        self.calls = []
        self.sessions = {}

    def record(self, method, options, **extra):
        entry = {"method": method, "options": plain(options)}
        entry.update({k: plain(v) for k, v in extra.items()})
        self.calls.append(entry)

    def refused(self, method):
        return self.options.refuse.get(method, 0)

    def respond(self, sender, options, code, results):
        path = "%s/request/%s/%s" % (PATH, sender_element(sender), options["handle_token"])
        request = Request(self.bus, path)

        def send():
            request.Response(dbus.UInt32(code), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
            return False

        # As a desktop does: the handle is returned first, the answer follows.
        GLib.idle_add(send)
        return dbus.ObjectPath(path)

    def check(self, interface):
        if interface in self.options.without:
            raise dbus.exceptions.DBusException(
                "No such interface “%s”" % interface,
                name="org.freedesktop.DBus.Error.UnknownMethod")

    def create_session(self, interface, method, options, sender):
        self.check(interface)
        self.record(method, options)
        code = self.refused(method)
        results = {}
        if code == 0:
            session_path = "%s/session/%s/%s" % (PATH, sender_element(sender),
                                                 options["session_handle_token"])
            self.sessions[session_path] = Session(self.bus, session_path, self)
            # RemoteDesktop hands the handle back as an object path, GlobalShortcuts as a string.
            results["session_handle"] = (dbus.ObjectPath(session_path) if interface == REMOTE
                                         else dbus.String(session_path))
        return self.respond(sender, options, code, results)

    # org.freedesktop.host.portal.Registry

    @dbus.service.method(REGISTRY, in_signature="sa{sv}", out_signature="")
    def Register(self, app_id, options):
        self.record("Registry.Register", options, app_id=app_id)

    # org.freedesktop.portal.RemoteDesktop

    @dbus.service.method(REMOTE, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        return self.create_session(REMOTE, "RemoteDesktop.CreateSession", options, sender)

    @dbus.service.method(REMOTE, in_signature="oa{sv}", out_signature="o", sender_keyword="sender")
    def SelectDevices(self, session, options, sender=None):
        self.record("RemoteDesktop.SelectDevices", options, session=session)
        return self.respond(sender, options, self.refused("RemoteDesktop.SelectDevices"), {})

    @dbus.service.method(REMOTE, in_signature="osa{sv}", out_signature="o",
                         sender_keyword="sender")
    def Start(self, session, parent_window, options, sender=None):
        self.record("RemoteDesktop.Start", options, session=session)
        code = self.refused("RemoteDesktop.Start")
        results = {}
        if code == 0:
            results["devices"] = dbus.UInt32(1)
            if self.options.token:
                results["restore_token"] = dbus.String(self.options.token)
        return self.respond(sender, options, code, results)

    @dbus.service.method(REMOTE, in_signature="oa{sv}iu", out_signature="")
    def NotifyKeyboardKeysym(self, session, options, keysym, state):
        self.record("RemoteDesktop.NotifyKeyboardKeysym", options, session=session,
                    keysym=keysym, state=state)

    # org.freedesktop.portal.GlobalShortcuts

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
        self.record("GlobalShortcuts.BindShortcuts", options, session=session,
                    shortcuts=shortcuts)
        code = self.refused("GlobalShortcuts.BindShortcuts")
        bound = []
        for shortcut_id, properties in shortcuts:
            trigger = self.options.trigger
            if trigger is None:
                trigger = str(properties.get("preferred_trigger", ""))
            bound.append((shortcut_id, {"description": properties.get("description", ""),
                                        "trigger_description": trigger}))
        if code == 0 and session in self.sessions:
            self.sessions[session].shortcuts = bound
        return self.respond(sender, options, code, {"shortcuts": self.shortcut_list(bound)})

    @dbus.service.method(SHORTCUTS, in_signature="oa{sv}", out_signature="o",
                         sender_keyword="sender")
    def ListShortcuts(self, session, options, sender=None):
        self.record("GlobalShortcuts.ListShortcuts", options, session=session)
        bound = self.sessions[session].shortcuts if session in self.sessions else []
        return self.respond(sender, options, 0, {"shortcuts": self.shortcut_list(bound)})

    @staticmethod
    def shortcut_list(bound):
        return dbus.Array([dbus.Struct((s, dbus.Dictionary(p, signature="sv")))
                           for s, p in bound], signature="(sa{sv})")

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session, shortcuts):
        pass

    # The test's side.

    @dbus.service.method(CONTROL, in_signature="", out_signature="s")
    def Calls(self):
        return json.dumps(self.calls)

    @dbus.service.method(CONTROL, in_signature="s", out_signature="")
    def Activate(self, shortcut_id):
        for path, session in self.sessions.items():
            if any(s == shortcut_id for s, _ in session.shortcuts):
                self.Activated(dbus.ObjectPath(path), shortcut_id, dbus.UInt64(1), {})

    @dbus.service.method(CONTROL, in_signature="s", out_signature="")
    def Rebind(self, trigger):
        for path, session in self.sessions.items():
            if not session.shortcuts:
                continue
            session.shortcuts = [(s, dict(p, trigger_description=trigger))
                                 for s, p in session.shortcuts]
            self.ShortcutsChanged(dbus.ObjectPath(path), self.shortcut_list(session.shortcuts))

    @dbus.service.method(CONTROL, in_signature="", out_signature="")
    def CloseSessions(self):
        for session in list(self.sessions.values()):
            session.Closed({})
            session.remove_from_connection()
        self.sessions.clear()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--refuse", action="append", default=[])
    parser.add_argument("--trigger")
    parser.add_argument("--token", default="")
    parser.add_argument("--without", action="append", default=[])
    options = parser.parse_args()
    options.refuse = dict((k, int(v)) for k, v in (r.split("=") for r in options.refuse))

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, options)  # noqa: F841 (exported while this lives)

    name = dbus.service.BusName(BUS_NAME, bus)  # owned while this lives
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
