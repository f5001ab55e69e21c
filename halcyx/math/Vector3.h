#pragma once
// Three floats x, y, z: points and directions in the world.

namespace halcyx {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // Builds one from x, y and z.
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // Takes x, y and z from the source, in that order.
    void copy(const Vector3& source)
    {
        x = source.x;
        y = source.y;
        z = source.z;
    }

    // Component-wise sum, difference and negation.
    Vector3 operator+(const Vector3& v) const { return Vector3(x + v.x, y + v.y, z + v.z); }
    Vector3 operator-(const Vector3& v) const { return Vector3(x - v.x, y - v.y, z - v.z); }
    Vector3 operator-() const { return Vector3(-x, -y, -z); }
    // Scaled by a factor, or divided by one.
    Vector3 operator*(float f) const { return Vector3(x * f, y * f, z * f); }
    Vector3 operator/(float f) const { return Vector3(x / f, y / f, z / f); }
    Vector3& operator+=(const Vector3& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3& operator-=(const Vector3& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3& operator*=(float f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    // Exact equality of all three components.
    bool operator==(const Vector3& v) const { return x == v.x && y == v.y && z == v.z; }

    // Dot product.
    float dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    // Cross product (y z' - z y', z x' - x z', x y' - y x').
    Vector3 cross(const Vector3& v) const;
    // Euclidean length.
    float length() const;
    // The vector divided by its length; (0, 0, 0) when the length is 0.
    Vector3 normalized() const;
};

} // namespace halcyx
