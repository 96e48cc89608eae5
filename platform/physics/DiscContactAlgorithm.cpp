#include "platform/physics/DiscContactAlgorithm.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace platform {
namespace {

// Axes closer than this (cos of about 0.1 degree) count as one: a disc's rim then stands less than
// a millimetre off the face it lies on.
constexpr btScalar kAligned = btScalar(1.0) - btScalar(2e-6);
// An overlap of heights shorter than this is touched at one point, not two.
constexpr btScalar kShortOverlap = btScalar(1e-3);

struct V2 {
  btScalar x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, btScalar s) { return {a.x * s, a.y * s}; }
btScalar Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }

struct Disc {
  btVector3 centre, axis, u1, u2;
  btScalar radius = 0, half_height = 0;
  bool upright = false;  // its body cannot tip (rotation only about its axis)
};

Disc ReadDisc(const btCollisionObjectWrapper& w) {
  const auto* s = static_cast<const btCylinderShape*>(w.getCollisionShape());
  const int up = s->getUpAxis();
  const btVector3 half = s->getHalfExtentsWithMargin();
  const btTransform& t = w.getWorldTransform();
  const btMatrix3x3& m = t.getBasis();
  Disc d;
  d.centre = t.getOrigin();
  d.axis = m.getColumn(up);
  d.u1 = m.getColumn((up + 1) % 3);
  d.u2 = m.getColumn((up + 2) % 3);
  d.half_height = half[up];
  d.radius = half[(up + 1) % 3];
  if (const btRigidBody* body = btRigidBody::upcast(w.getCollisionObject())) {
    const btVector3& f = body->getAngularFactor();
    d.upright = (f * d.u1).length2() + (f * d.u2).length2() < btScalar(1e-12);
  }
  return d;
}

// The other shape seen as a prism along `k`: its cross-section in the plane of `i` and `j` is a
// rectangle (half sizes `ex`, `ey`) or a circle (radius `ex`), over heights -ek..ek.
struct Prism {
  btVector3 origin, i, j, k;
  btScalar ex = 0, ey = 0, ek = 0;
  bool circle = false;

  btVector3 World(V2 p, btScalar z) const { return origin + i * p.x + j * p.y + k * z; }

  // Signed distance from the section to a circle of radius r at q (negative: overlap), the
  // direction from the section towards q, and the section's point nearest q.
  btScalar Separation(V2 q, btScalar r, V2& n, V2& nearest) const {
    if (circle) {
      const btScalar d = std::sqrt(Dot(q, q));
      n = d > btScalar(1e-9) ? q * (btScalar(1) / d) : V2{1, 0};
      nearest = n * ex;
      return d - ex - r;
    }
    nearest = {std::clamp(q.x, -ex, ex), std::clamp(q.y, -ey, ey)};
    const V2 off = q - nearest;
    const btScalar d2 = Dot(off, off);
    if (d2 > 0) {
      const btScalar d = std::sqrt(d2);
      n = off * (btScalar(1) / d);
      return d - r;
    }
    // The centre stands over the rectangle: out through the nearest edge.
    const btScalar mx = ex - std::fabs(q.x), my = ey - std::fabs(q.y);
    if (mx < my) {
      n = {q.x >= 0 ? btScalar(1) : btScalar(-1), 0};
      nearest = {n.x * ex, q.y};
      return -(mx + r);
    }
    n = {0, q.y >= 0 ? btScalar(1) : btScalar(-1)};
    nearest = {q.x, n.y * ey};
    return -(my + r);
  }

  // The part of the ray q + t·w, t in [0, reach], that lies in the section; false if none.
  bool Along(V2 q, V2 w, btScalar reach, btScalar& t1) const {
    btScalar lo = 0, hi = reach;
    if (circle) {
      const btScalar b = Dot(q, w), c = Dot(q, q) - ex * ex;
      const btScalar disc = b * b - c;
      if (disc < 0) return false;
      const btScalar s = std::sqrt(disc);
      lo = std::max(lo, -b - s);
      hi = std::min(hi, -b + s);
    } else {
      const btScalar qs[2] = {q.x, q.y}, ws[2] = {w.x, w.y}, es[2] = {ex, ey};
      for (int a = 0; a < 2; ++a) {
        if (std::fabs(ws[a]) < btScalar(1e-12)) {
          if (qs[a] < -es[a] || qs[a] > es[a]) return false;
          continue;
        }
        btScalar t0 = (-es[a] - qs[a]) / ws[a], t2 = (es[a] - qs[a]) / ws[a];
        if (t0 > t2) std::swap(t0, t2);
        lo = std::max(lo, t0);
        hi = std::min(hi, t2);
      }
    }
    if (lo > hi) return false;
    t1 = hi;
    return true;
  }
};

// Hands points to Bullet with the normal and points the way round the result holds its bodies.
struct Emitter {
  btManifoldResult& result;
  bool disc_is_body0;
  // `on_other`: the point on the other shape; `n`: from the other shape towards the disc;
  // `depth`: the separation (negative while they overlap).
  void Add(const btVector3& on_other, const btVector3& n, btScalar depth) const {
    if (disc_is_body0) {
      result.addContactPoint(n, on_other, depth);
    } else {
      result.addContactPoint(-n, on_other + n * depth, depth);
    }
  }
};

void PrismContact(const Disc& d, const Prism& p, btScalar threshold, const Emitter& out) {
  const btVector3 rel = d.centre - p.origin;
  const btScalar pk = rel.dot(p.k);
  const V2 q{rel.dot(p.i), rel.dot(p.j)};
  const btScalar h = d.half_height, r = d.radius;
  const btScalar lo = pk - h, hi = pk + h;
  // Heights: the gap above the prism (disc on top) or below it.
  const btScalar gap_up = lo - p.ek, gap_down = -p.ek - hi;
  const bool above = gap_up >= gap_down;
  const btScalar s_v = above ? gap_up : gap_down;
  const btScalar side_sign = above ? btScalar(1) : btScalar(-1);
  V2 n2, nearest;
  const btScalar s_h = p.Separation(q, r, n2, nearest);
  if (s_v > threshold || s_h > threshold) return;

  if (s_v > 0 && s_h > 0) {
    // Apart across an edge: one point, from the section's edge to the disc's rim.
    const btVector3 on_other = p.World(nearest, side_sign * p.ek);
    const btVector3 on_disc = p.World(q - n2 * r, above ? lo : hi);
    const btVector3 gap = on_disc - on_other;
    const btScalar dist = gap.length();
    if (dist > threshold || dist <= btScalar(1e-9)) return;
    out.Add(on_other, gap / dist, dist);
    return;
  }

  if (s_v >= s_h) {
    // Face to face: points spread over the disc's face, in the disc's own directions (so they
    // stay the same points of the disc as it turns, and the manifold keeps them), each as far
    // out as both faces reach.
    const btVector3 n = p.k * side_sign;
    const btScalar other_face = side_sign * p.ek;
    auto plane_dir = [&](const btVector3& u) {
      V2 w{u.dot(p.i), u.dot(p.j)};
      const btScalar len = std::sqrt(Dot(w, w));
      return len > btScalar(1e-9) ? w * (btScalar(1) / len) : V2{1, 0};
    };
    const V2 w1 = plane_dir(d.u1), w2 = plane_dir(d.u2);
    const V2 dirs[4] = {w1, w2, w1 * btScalar(-1), w2 * btScalar(-1)};
    V2 at[4];
    int found = 0;
    for (const V2& w : dirs) {
      btScalar t = 0;
      if (p.Along(q, w, r, t)) at[found++] = q + w * t;
    }
    if (found == 0) {
      // Only a sliver overlaps: the section's point nearest the centre lies in it.
      out.Add(p.World(nearest, other_face), n, s_v);
      return;
    }
    if (d.upright) {
      // A disc that cannot tip stands on one point in the middle of what it touches. Points
      // spread over its face would share its weight unevenly (the solver takes them one by one),
      // and their uneven friction would set a straight slide spinning and curving.
      V2 mid{0, 0};
      for (int k = 0; k < found; ++k) mid = mid + at[k];
      out.Add(p.World(mid * (btScalar(1) / static_cast<btScalar>(found)), other_face), n, s_v);
      return;
    }
    for (int k = 0; k < found; ++k) out.Add(p.World(at[k], other_face), n, s_v);
    return;
  }

  // Side to side: the rim against the prism's side, at both ends of the heights they share.
  const btVector3 n = p.i * n2.x + p.j * n2.y;
  const V2 rim = q - n2 * r;
  const btScalar z0 = std::max(lo, -p.ek), z1 = std::min(hi, p.ek);
  const btVector3 shift = n * s_h;
  if (z1 - z0 < kShortOverlap) {
    out.Add(p.World(rim, 0.5f * (z0 + z1)) - shift, n, s_h);
    return;
  }
  out.Add(p.World(rim, z0) - shift, n, s_h);
  out.Add(p.World(rim, z1) - shift, n, s_h);
}

bool BoxContact(const Disc& d, const btCollisionObjectWrapper& box, btScalar threshold, const Emitter& out) {
  const btTransform& t = box.getWorldTransform();
  const btMatrix3x3& m = t.getBasis();
  const btVector3 he = static_cast<const btBoxShape*>(box.getCollisionShape())->getHalfExtentsWithMargin();
  int k = 0;
  btScalar best = -1;
  for (int a = 0; a < 3; ++a) {
    const btScalar c = std::fabs(m.getColumn(a).dot(d.axis));
    if (c > best) {
      best = c;
      k = a;
    }
  }
  if (best < kAligned) return false;
  Prism p;
  p.origin = t.getOrigin();
  p.k = m.getColumn(k);
  p.i = m.getColumn((k + 1) % 3);
  p.j = m.getColumn((k + 2) % 3);
  p.ek = he[k];
  p.ex = he[(k + 1) % 3];
  p.ey = he[(k + 2) % 3];
  PrismContact(d, p, threshold, out);
  return true;
}

bool CylinderContact(const Disc& d, const btCollisionObjectWrapper& other, btScalar threshold, const Emitter& out) {
  const Disc o = ReadDisc(other);
  if (std::fabs(o.axis.dot(d.axis)) < kAligned) return false;
  Prism p;
  p.origin = o.centre;
  p.k = o.axis;
  p.i = o.u1;
  p.j = o.u2;
  p.ek = o.half_height;
  p.ex = p.ey = o.radius;
  p.circle = true;
  PrismContact(d, p, threshold, out);
  return true;
}

// Exact for any pose: the sphere's centre against the cylinder's nearest point.
void SphereContact(const Disc& d, const btCollisionObjectWrapper& sphere, btScalar threshold, const Emitter& out) {
  const btVector3 s = sphere.getWorldTransform().getOrigin();
  const btScalar rho = static_cast<const btSphereShape*>(sphere.getCollisionShape())->getRadius();
  const btVector3 rel = s - d.centre;
  const btScalar t = rel.dot(d.axis);
  const btVector3 radial = rel - d.axis * t;
  const btScalar rr = radial.length();
  const btVector3 out_dir = rr > btScalar(1e-9) ? radial / rr : d.u1;
  btVector3 nearest;  // on the cylinder's surface
  bool inside = false;
  if (std::fabs(t) <= d.half_height && rr <= d.radius) {
    inside = true;
    if (d.radius - rr < d.half_height - std::fabs(t)) {
      nearest = d.centre + d.axis * t + out_dir * d.radius;
    } else {
      nearest = d.centre + d.axis * (t >= 0 ? d.half_height : -d.half_height) + radial;
    }
  } else {
    nearest = d.centre + d.axis * std::clamp(t, -d.half_height, d.half_height) + out_dir * std::min(rr, d.radius);
  }
  const btVector3 gap = nearest - s;  // from the sphere's centre to the cylinder's surface
  const btScalar len = gap.length();
  btVector3 n;  // from the sphere towards the cylinder
  btScalar depth;
  if (inside) {
    n = len > btScalar(1e-9) ? -gap / len : d.axis;
    depth = -(len + rho);
  } else {
    n = len > btScalar(1e-9) ? gap / len : d.axis;
    depth = len - rho;
  }
  if (depth > threshold) return;
  out.Add(s + n * rho, n, depth);
}

}  // namespace

bool DiscContactAlgorithm::Contact(const btCollisionObjectWrapper& disc, const btCollisionObjectWrapper& other,
                                   bool disc_is_body0, btScalar threshold, btManifoldResult& result) {
  const Disc d = ReadDisc(disc);
  const Emitter out{result, disc_is_body0};
  switch (other.getCollisionShape()->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: return BoxContact(d, other, threshold, out);
    case CYLINDER_SHAPE_PROXYTYPE: return CylinderContact(d, other, threshold, out);
    case SPHERE_SHAPE_PROXYTYPE: SphereContact(d, other, threshold, out); return true;
    default: return false;
  }
}

DiscContactAlgorithm::DiscContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                           const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           btCollisionAlgorithmCreateFunc* fallback)
    : btActivatingCollisionAlgorithm(ci, body0, body1), fallback_func_(fallback) {}

DiscContactAlgorithm::~DiscContactAlgorithm() {
  if (fallback_) {
    fallback_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(fallback_);
  }
  if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

void DiscContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                            const btDispatcherInfo& info, btManifoldResult* result) {
  if (!manifold_) manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
  result->setPersistentManifold(manifold_);
  const bool disc0 = body0->getCollisionShape()->getShapeType() == CYLINDER_SHAPE_PROXYTYPE;
  const btCollisionObjectWrapper* disc = disc0 ? body0 : body1;
  const btCollisionObjectWrapper* other = disc0 ? body1 : body0;
  if (!Contact(*disc, *other, disc0, manifold_->getContactBreakingThreshold(), *result)) {
    if (!fallback_) {
      // Bullet's algorithm for the pair, writing into this manifold (which it then leaves alone).
      btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
      ci.m_manifold = manifold_;
      fallback_ = fallback_func_->CreateCollisionAlgorithm(ci, body0, body1);
    }
    fallback_->processCollision(body0, body1, info, result);
  }
  result->refreshContactPoints();
}

btCollisionAlgorithm* DiscContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                                const btCollisionObjectWrapper* body0,
                                                                                const btCollisionObjectWrapper* body1) {
  void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(DiscContactAlgorithm));
  return new (mem) DiscContactAlgorithm(ci, body0, body1, fallback);
}

void DiscContactAlgorithm::Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                                   Registration& funcs) {
  auto install = [&](CreateFunc& f, int a, int b) {
    f.fallback = config.getCollisionAlgorithmCreateFunc(a, b);
    dispatcher.registerCollisionCreateFunc(a, b, &f);
  };
  install(funcs.cylinder_box, CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
  install(funcs.box_cylinder, BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE);
  install(funcs.cylinder_cylinder, CYLINDER_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE);
  install(funcs.cylinder_sphere, CYLINDER_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE);
  install(funcs.sphere_cylinder, SPHERE_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE);
}

}  // namespace platform
