// Opaque meshes lit by the camera's directional light and the ambient light: the texture tinted by
// the vertex colour and _Color, times ambient + light colour × max(0, N·L) (Lambert).
#pragma blend off
#pragma zwrite on
#pragma ztest lequal
#pragma cull back
#pragma queue geometry

uniform vec4 _Color = vec4(1.0, 1.0, 1.0, 1.0);

#shader vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_TexCoord;
layout(location = 3) in vec3 a_Normal;
out vec4 v_Color;
out vec2 v_TexCoord;
out vec3 v_Normal;
void main() {
    gl_Position = _MatrixVP * _ObjectToWorld * vec4(a_Position, 1.0);
    v_Color = a_Color * _Color;
    v_TexCoord = a_TexCoord;
    // The inverse transpose keeps normals square to their faces under uneven scales.
    v_Normal = transpose(inverse(mat3(_ObjectToWorld))) * a_Normal;
}

#shader fragment
uniform sampler2D _MainTex;
in vec4 v_Color;
in vec2 v_TexCoord;
in vec3 v_Normal;
out vec4 o_Color;
void main() {
    vec4 albedo = texture(_MainTex, v_TexCoord) * v_Color;
    // A mesh without normals reads zero ones and gets the ambient light only.
    float len = length(v_Normal);
    float lambert = _LightDirection.w > 0.0 && len > 0.0 ? max(dot(v_Normal / len, _LightDirection.xyz), 0.0) : 0.0;
    vec3 light = _AmbientColor.rgb + _LightColor.rgb * lambert;
    o_Color = vec4(albedo.rgb * light, albedo.a);
}
